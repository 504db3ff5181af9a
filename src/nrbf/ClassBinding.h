#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "nrbf/Codec.h"

namespace nrbf {

// One serialised member of T: its name on the wire, its schema, and both directions.
template <class T>
struct MemberBinding {
    std::string name;
    const TypeSchema* schema;
    std::function<Value(const T&, GraphBuilder&)> save;
    std::function<void(T&, const Value&, GraphReader&)> load;
};

// Declares a serialised member from a pointer to a data member.
template <class T, class M>
MemberBinding<T> Field(std::string name, M T::*field) {
    const std::string where = name;
    return MemberBinding<T>{
        std::move(name), &Codec<M>::Schema(),
        [field](const T& object, GraphBuilder& builder) { return Codec<M>::ToValue(object.*field, builder); },
        [field, where](T& object, const Value& value, GraphReader& reader) {
            Codec<M>::FromValue(object.*field, value, reader, where);
        }};
}

// The one declaration of a record class: its serialised class name, its library and its
// serialised members in wire order. Fields left out are not serialised and keep their
// default value after a read. A record type T exposes it as `static const ClassBinding<T>& Binding()`.
template <class T>
class ClassBinding {
public:
    ClassBinding(std::string className, std::initializer_list<MemberBinding<T>> members,
                 std::string library = std::string(AppLibrary))
        : members_(members) {
        schema_ = Schemas::MakeRecord(className, library);
        info_.name = std::move(className);
        info_.library = std::move(library);
        for (const auto& member : members_) {
            info_.members.push_back(MemberInfo{member.name, member.schema->memberType});
            schema_.memberSchemas.push_back(member.schema);
        }
        schema_.classInfo = &info_;
    }
    ClassBinding(const ClassBinding&) = delete;
    ClassBinding& operator=(const ClassBinding&) = delete;

    const TypeSchema& Schema() const { return schema_; }
    const std::vector<MemberBinding<T>>& Members() const { return members_; }

    void Save(const T& object, Node& node, GraphBuilder& builder) const {
        for (std::size_t i = 0; i < members_.size(); ++i) node.values[i] = members_[i].save(object, builder);
    }
    // Members are matched by name; one the class declares but the stream lacks is an error.
    void Load(T& object, const Node& node, GraphReader& reader) const {
        if (node.classInfo != nullptr && reader.SameMembers(*node.classInfo, info_)) {
            for (std::size_t i = 0; i < members_.size(); ++i) members_[i].load(object, node.values[i], reader);
            return;
        }
        for (std::size_t i = 0; i < members_.size(); ++i) {
            members_[i].load(object, reader.Member(node, i, members_[i].name), reader);
        }
    }

private:
    std::vector<MemberBinding<T>> members_;
    ClassInfo info_;
    TypeSchema schema_;
};

}  // namespace nrbf
