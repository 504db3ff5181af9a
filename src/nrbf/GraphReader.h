#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "nrbf/Node.h"
#include "nrbf/SerializationError.h"
#include "nrbf/TypeSchema.h"

namespace nrbf {

// Checks a generic graph against the schemas of bound types while typed objects are built
// from it, and keeps node identity: a node reached twice gives the same object.
class GraphReader {
public:
    struct ListView {
        const std::vector<Value>* items;  // the backing array; the first `size` are the list
        std::int32_t size;
        std::int32_t capacity;
        std::int32_t version;
    };
    struct DictionaryView {
        std::vector<std::pair<const Value*, const Value*>> pairs;
        std::int32_t hashSize;
        std::int32_t version;
    };

    // nodeCount: how many nodes the document has, to make room for them at once.
    // mayTakeTexts: the document is used for nothing else, so its texts may move into the
    // strings built from them.
    explicit GraphReader(std::size_t nodeCount = 0, bool mayTakeTexts = false) : mayTakeTexts_(mayTakeTexts) {
        objects_.reserve(nodeCount);
    }

    // The object already built from this node for this schema, or nullptr.
    template <class T>
    std::shared_ptr<T> Known(const Node& node, const TypeSchema& schema) {
        if (node.index >= objects_.size() || objects_[node.index].schema == nullptr) return nullptr;
        const Entry& found = objects_[node.index];
        if (found.schema != &schema) {
            throw SerializationError(fmt::format("object {} is used both as {} and as {}", node.id,
                                                 found.schema->typeName, schema.typeName));
        }
        if (found.inProgress) throw SerializationError(fmt::format("object {} refers to itself", node.id));
        return std::static_pointer_cast<T>(found.object);
    }
    void Begin(const Node& node, const TypeSchema& schema, std::shared_ptr<void> object) {
        if (node.index >= objects_.size()) objects_.resize(node.index + 1);
        objects_[node.index] = Entry{&schema, std::move(object), true};
    }
    void Finish(const Node& node) { objects_[node.index].inProgress = false; }

    // The object node a value must be for a schema of class kind (record, list, dictionary).
    const Node& Object(const Value& value, const TypeSchema& schema, std::string_view where) const;
    const Value& Member(const Node& node, std::string_view name) const;
    // Whether a class record names exactly the bound members in their order, so that values
    // can be taken by position.
    bool SameMembers(const ClassInfo& info, const ClassInfo& bound) const;
    // The same, looked for first at the place where the binding expects it.
    const Value& Member(const Node& node, std::size_t expected, std::string_view name) const;
    const Node& StringNode(const Value& value, std::string_view where) const;
    // A string object of its own with the text of a string node.
    std::shared_ptr<const std::string> Text(const Node& node) const {
        if (mayTakeTexts_) return std::make_shared<const std::string>(std::move(const_cast<Node&>(node).text));
        return std::make_shared<const std::string>(node.text);
    }

    std::int32_t Enum(const Value& value, const TypeSchema& schema, std::string_view where) const;
    ListView List(const Node& node, const TypeSchema& schema) const;
    DictionaryView Dictionary(const Node& node, const TypeSchema& schema) const;
    const std::vector<Value>& StringArray(const Node& node, std::string_view where) const;

    template <class T>
    static T Primitive(const Value& value, std::string_view where) {
        const T* primitive = std::get_if<T>(&value);
        if (primitive == nullptr) throw SerializationError(fmt::format("'{}' has the wrong type", where));
        return *primitive;
    }

private:
    // Whether objects of this class record are of the schema's class.
    bool Matches(const ClassInfo& info, const TypeSchema& schema) const;

    struct Entry {
        const TypeSchema* schema = nullptr;
        std::shared_ptr<void> object;
        bool inProgress = false;
    };
    bool mayTakeTexts_;
    // By node index; an entry without schema is a node not built yet.
    std::vector<Entry> objects_;
    mutable std::vector<std::pair<const ClassInfo*, const TypeSchema*>> matched_;
    mutable std::vector<std::pair<const ClassInfo*, const ClassInfo*>> sameMembers_;
};

}  // namespace nrbf
