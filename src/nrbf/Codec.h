/*
 * Converts members between C++ values and graph values, with one Codec specialisation per kind of
 * type. For types held by pointer, ToValue turns null into Null, reuses the node already made for
 * the same object and otherwise builds one, so shared objects stay shared. FromValue mirrors this:
 * Null first, then Known for an object already made from the node, then Begin, the contents and
 * Finish. Record and container codecs call the codecs of their parts, so one call on a root walks
 * the graph below it.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "nrbf/Dictionary.h"
#include "nrbf/GraphBuilder.h"
#include "nrbf/GraphReader.h"
#include "nrbf/List.h"
#include "nrbf/String.h"
#include "nrbf/TypeSchema.h"

namespace nrbf {

// A string[] member: null, or a shared array of nullable strings.
using StringArray = std::shared_ptr<std::vector<String>>;

// How one C++ member type travels: its schema, and conversion to and from graph values.
// Specialised below for primitives, String, string[], records (types with a static
// Binding()), enums (types with an ADL-visible NrbfEnumName(E)), List and Dictionary.
template <class M>
struct Codec;

template <class T, PrimitiveType P>
struct PrimitiveCodec {
    static const TypeSchema& Schema();
    static Value ToValue(const T& value, GraphBuilder&) { return value; }
    static void FromValue(T& out, const Value& value, GraphReader&, std::string_view where) {
        out = GraphReader::Primitive<T>(value, where);
    }
};

// A member type that matches no specialisation meets the undefined primary template and fails to
// compile.
template <>
struct Codec<bool> : PrimitiveCodec<bool, PrimitiveType::Boolean> {};
template <>
struct Codec<std::int32_t> : PrimitiveCodec<std::int32_t, PrimitiveType::Int32> {};
template <>
struct Codec<std::int64_t> : PrimitiveCodec<std::int64_t, PrimitiveType::Int64> {};
template <>
struct Codec<float> : PrimitiveCodec<float, PrimitiveType::Single> {};
template <>
struct Codec<double> : PrimitiveCodec<double, PrimitiveType::Double> {};

template <class T, PrimitiveType P>
const TypeSchema& PrimitiveCodec<T, P>::Schema() {
    // One schema per type, built on first use. Others keep its address, as MemberBinding does, so
    // it must stay a static.
    static const TypeSchema schema = [] {
        switch (P) {
            case PrimitiveType::Boolean: return Schemas::MakePrimitive(P, "System.Boolean");
            case PrimitiveType::Int32: return Schemas::MakePrimitive(P, "System.Int32");
            case PrimitiveType::Int64: return Schemas::MakePrimitive(P, "System.Int64");
            case PrimitiveType::Single: return Schemas::MakePrimitive(P, "System.Single");
            // A primitive type added later needs its own case, or it would be named System.Double
            // here.
            default: return Schemas::MakePrimitive(P, "System.Double");
        }
    }();
    return schema;
}

template <>
struct Codec<String> {
    static const TypeSchema& Schema() {
        static const TypeSchema schema = Schemas::MakeString();
        return schema;
    }
    static Value ToValue(const String& value, GraphBuilder& builder) {
        if (value.IsNull()) return Null{};
        // Two Strings with the same Identity() end as one node; MakeString does that lookup, so
        // there is none here.
        return builder.MakeString(value.Identity(), value.Value());
    }
    static void FromValue(String& out, const Value& value, GraphReader& reader, std::string_view where) {
        if (IsNull(value)) {
            out = String();
            return;
        }
        const Node& node = reader.StringNode(value, where);
        if (auto known = reader.Known<const std::string>(node, Schema())) {
            out = String(std::move(known));
            return;
        }
        auto text = reader.Text(node);
        // A string has no parts to read, so Begin and Finish follow each other directly. The cast
        // drops const for the Begin call alone.
        reader.Begin(node, Schema(), std::const_pointer_cast<std::string>(text));
        reader.Finish(node);
        out = String(std::move(text));
    }
};

template <>
struct Codec<StringArray> {
    static const TypeSchema& Schema() {
        static const TypeSchema schema = Schemas::MakeStringArray();
        return schema;
    }
    static Value ToValue(const StringArray& value, GraphBuilder& builder) {
        if (!value) return Null{};
        // The array's address is its identity: two members that share one array get the same node,
        // and its strings are not converted twice.
        if (Node* known = builder.Find(value.get())) return known;
        std::vector<Value> items;
        items.reserve(value->size());
        for (const String& each : *value) items.push_back(Codec<String>::ToValue(each, builder));
        return builder.MakeStringArray(value.get(), std::move(items));
    }
    static void FromValue(StringArray& out, const Value& value, GraphReader& reader, std::string_view where) {
        if (IsNull(value)) {
            out = nullptr;
            return;
        }
        const Node* node = AsNode(value);
        if (node == nullptr) throw SerializationError(fmt::format("'{}' must be a string array", where));
        if ((out = reader.Known<std::vector<String>>(*node, Schema()))) return;
        const auto& items = reader.StringArray(*node, where);
        out = std::make_shared<std::vector<String>>(items.size());
        reader.Begin(*node, Schema(), out);
        for (std::size_t i = 0; i < items.size(); ++i) Codec<String>::FromValue((*out)[i], items[i], reader, where);
        reader.Finish(*node);
    }
};

template <class R>
concept BoundRecord = requires { R::Binding(); };

template <BoundRecord R>
struct Codec<std::shared_ptr<R>> {
    static const TypeSchema& Schema() { return R::Binding().Schema(); }
    static Value ToValue(const std::shared_ptr<R>& value, GraphBuilder& builder) {
        if (!value) return Null{};
        if (Node* known = builder.Find(value.get())) return known;
        // MakeRecord registers the node before Save fills it, so a member that leads back to this
        // record finds the node above instead of recursing without end.
        Node& node = builder.MakeRecord(value.get(), Schema());
        R::Binding().Save(*value, node, builder);
        return &node;
    }
    static void FromValue(std::shared_ptr<R>& out, const Value& value, GraphReader& reader, std::string_view where) {
        if (IsNull(value)) {
            out = nullptr;
            return;
        }
        const Node& node = reader.Object(value, Schema(), where);
        if ((out = reader.Known<R>(node, Schema()))) return;
        out = std::make_shared<R>();
        // Begin comes before Load so that a member referring back to this node can meet the object
        // being filled instead of starting a second one.
        reader.Begin(node, Schema(), out);
        R::Binding().Load(*out, node, reader);
        reader.Finish(node);
    }
};

template <class E>
concept BoundEnum = std::is_enum_v<E> && requires(E e) { { NrbfEnumName(e) } -> std::convertible_to<std::string_view>; };

template <BoundEnum E>
struct Codec<E> {
    static const TypeSchema& Schema() {
        // E{} just selects the overload by its type, so NrbfEnumName must give the type's name
        // whatever value it is passed.
        static const TypeSchema schema = Schemas::MakeEnum(std::string(NrbfEnumName(E{})));
        return schema;
    }
    static Value ToValue(const E& value, GraphBuilder& builder) {
        // Enums carry no identity: equal values get separate nodes.
        return builder.MakeEnum(Schema(), static_cast<std::int32_t>(value));
    }
    static void FromValue(E& out, const Value& value, GraphReader& reader, std::string_view where) {
        out = static_cast<E>(reader.Enum(value, Schema(), where));
    }
};

template <class E>
struct Codec<std::shared_ptr<List<E>>> {
    static const TypeSchema& Schema() {
        static const TypeSchema schema = Schemas::MakeList(Codec<E>::Schema());
        return schema;
    }
    static Value ToValue(const std::shared_ptr<List<E>>& value, GraphBuilder& builder) {
        if (!value) return Null{};
        if (Node* known = builder.Find(value.get())) return known;
        std::vector<Value> items;
        // Room for the capacity rather than the count, because MakeList pads this same vector with
        // spare slots: 3 items with capacity 4 need one more.
        items.reserve(static_cast<std::size_t>(value->Capacity()));
        for (const E& item : *value) items.push_back(Codec<E>::ToValue(item, builder));
        // If an item led back to this list, the nested call has already made its node. MakeList
        // looks the identity up again and returns that node, dropping the items gathered here.
        return builder.MakeList(value.get(), Schema(), std::move(items), value->Capacity(), value->Version());
    }
    static void FromValue(std::shared_ptr<List<E>>& out, const Value& value, GraphReader& reader, std::string_view where) {
        if (IsNull(value)) {
            out = nullptr;
            return;
        }
        const Node& node = reader.Object(value, Schema(), where);
        if ((out = reader.Known<List<E>>(node, Schema()))) return;
        out = std::make_shared<List<E>>();
        reader.Begin(node, Schema(), out);
        const auto view = reader.List(node, Schema());
        // Reads view.size items, not the whole array, which MakeList pads up to the capacity.
        std::vector<E> items(static_cast<std::size_t>(view.size));
        for (std::size_t i = 0; i < items.size(); ++i) Codec<E>::FromValue(items[i], (*view.items)[i], reader, where);
        // Restore comes last, so the list is still empty while its items are read, also for an
        // item that refers back to it.
        out->Restore(std::move(items), view.capacity, view.version);
        reader.Finish(node);
    }
};

template <class K, class V>
struct Codec<std::shared_ptr<Dictionary<K, V>>> {
    static const TypeSchema& Schema() {
        static const TypeSchema schema = Schemas::MakeDictionary(Codec<K>::Schema(), Codec<V>::Schema());
        return schema;
    }
    static Value ToValue(const std::shared_ptr<Dictionary<K, V>>& value, GraphBuilder& builder) {
        if (!value) return Null{};
        if (Node* known = builder.Find(value.get())) return known;
        std::vector<std::pair<Value, Value>> pairs;
        pairs.reserve(static_cast<std::size_t>(value->Count()));
        for (const auto& [key, item] : *value) {
            pairs.emplace_back(Codec<K>::ToValue(key, builder), Codec<V>::ToValue(item, builder));
        }
        // Bucket count and version travel with the pairs so that Restore can bring back the same
        // state; a cleared map, for one, keeps its bucket count above zero.
        return builder.MakeDictionary(value.get(), Schema(), std::move(pairs), value->HashSize(), value->Version());
    }
    static void FromValue(std::shared_ptr<Dictionary<K, V>>& out, const Value& value, GraphReader& reader,
                          std::string_view where) {
        if (IsNull(value)) {
            out = nullptr;
            return;
        }
        const Node& node = reader.Object(value, Schema(), where);
        if ((out = reader.Known<Dictionary<K, V>>(node, Schema()))) return;
        out = std::make_shared<Dictionary<K, V>>();
        reader.Begin(node, Schema(), out);
        const auto view = reader.Dictionary(node, Schema());
        std::vector<std::pair<K, V>> pairs(view.pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Codec<K>::FromValue(pairs[i].first, *view.pairs[i].first, reader, "key");
            // Null keys are refused before the map is filled. Other key types need not have
            // IsNull(), hence the compile-time test.
            if constexpr (std::is_same_v<K, String>) {
                if (pairs[i].first.IsNull()) throw SerializationError(fmt::format("null key in '{}'", where));
            }
            Codec<V>::FromValue(pairs[i].second, *view.pairs[i].second, reader, where);
        }
        try {
            // Restore throws invalid_argument on a repeated key. Here that means bad stream data,
            // so it is turned into a SerializationError that names the member.
            out->Restore(view.hashSize, std::move(pairs), view.version);
        } catch (const std::invalid_argument& error) {
            throw SerializationError(fmt::format("'{}': {}", where, error.what()));
        }
        reader.Finish(node);
    }
};

}  // namespace nrbf
