/*
 * Creates the nodes of a graph in the document, which owns them, and maps object addresses to
 * nodes so that an object reached twice is one node. Strings, arrays, lists and dictionaries are
 * looked up before they are built; enum values and dictionary pairs are value types and get a new
 * node each time. Identity is a bare address, so objects must stay alive while the builder is in
 * use, or a new object at a reused address would be taken for the old one.
 */
#include "nrbf/GraphBuilder.h"

#include <fmt/format.h>

#include "nrbf/SerializationError.h"

namespace nrbf {

Node* GraphBuilder::Find(const void* identity) const {
    const auto found = nodes_.find(identity);
    return found == nodes_.end() ? nullptr : found->second;
}

Node& GraphBuilder::Remember(const void* identity, Node& node) {
    nodes_.emplace(identity, &node);
    return node;
}

Value GraphBuilder::MakeString(const void* identity, const std::string& text) {
    if (Node* known = Find(identity)) return known;
    Node& node = doc_.NewNode(NodeKind::String);
    node.text = text;
    return &Remember(identity, node);
}

// Does no lookup of its own, so call Find first: a second call for one identity would return a
// second node while the map keeps the first. The values are sized here because ClassBinding::Save
// fills them by index.
Node& GraphBuilder::MakeRecord(const void* identity, const TypeSchema& schema) {
    Node& node = doc_.NewNode(NodeKind::Object);
    node.classInfo = schema.classInfo;
    node.values.resize(schema.classInfo->members.size());
    return Remember(identity, node);
}

Value GraphBuilder::MakeEnum(const TypeSchema& schema, std::int32_t value) {
    Node& node = doc_.NewNode(NodeKind::Object);
    node.classInfo = schema.classInfo;
    node.valueType = true;
    node.values.push_back(value);
    return &node;
}

Value GraphBuilder::MakeStringArray(const void* identity, std::vector<Value> items) {
    if (Node* known = Find(identity)) return known;
    static const TypeSchema schema = Schemas::MakeStringArray();
    Node& node = doc_.NewNode(NodeKind::Array);
    node.arrayType = schema.itemsArray;
    node.lengths = {static_cast<std::int32_t>(items.size())};
    node.values = std::move(items);
    return &Remember(identity, node);
}

// The default of the element type, for array slots past a list's count: zero or false for
// primitives, a zero-valued enum node, otherwise Null.
Value GraphBuilder::SpareSlot(const TypeSchema& element) {
    switch (element.kind) {
        case SchemaKind::Enum: return MakeEnum(element, 0);
        case SchemaKind::Primitive:
            switch (element.primitive) {
                case PrimitiveType::Boolean: return false;
                case PrimitiveType::Int32: return std::int32_t{0};
                case PrimitiveType::Int64: return std::int64_t{0};
                case PrimitiveType::Single: return 0.0f;
                case PrimitiveType::Double: return 0.0;
                default: throw SerializationError("unsupported list element type");
            }
        default: return Null{};
    }
}

Value GraphBuilder::MakeList(const void* identity, const TypeSchema& schema, std::vector<Value> items,
                             std::int32_t capacity, std::int32_t version) {
    if (Node* known = Find(identity)) return known;
    const auto size = static_cast<std::int32_t>(items.size());
    if (capacity < size) throw SerializationError(fmt::format("list capacity {} below its count {}", capacity, size));
    Node& list = MakeRecord(identity, schema);

    Node* array = nullptr;
    // Capacity 0 also means no items, by the check above. emptyArrays_ is keyed by the schema's
    // address, so lists share the array when they pass the same schema object.
    if (capacity == 0) {
        // Every list never added to shares one static empty array per element type.
        auto& shared = emptyArrays_[&schema];
        if (shared == nullptr) {
            shared = &doc_.NewNode(NodeKind::Array);
            shared->arrayType = schema.itemsArray;
            shared->lengths = {0};
        }
        array = shared;
    } else {
        array = &doc_.NewNode(NodeKind::Array);
        array->arrayType = schema.itemsArray;
        // The array is as long as the capacity, not the count: 3 items with capacity 4 give length
        // 4 with one spare slot, and size 3 below.
        array->lengths = {capacity};
        array->values = std::move(items);
        array->values.reserve(static_cast<std::size_t>(capacity));
        while (array->values.size() < static_cast<std::size_t>(capacity)) array->values.push_back(SpareSlot(*schema.element));
    }
    list.values[0] = array;
    list.values[1] = size;
    list.values[2] = version;
    return &list;
}

Value GraphBuilder::MakeDictionary(const void* identity, const TypeSchema& schema,
                                   std::vector<std::pair<Value, Value>> pairs, std::int32_t hashSize,
                                   std::int32_t version) {
    if (Node* known = Find(identity)) return known;
    Node& dictionary = doc_.NewNode(NodeKind::Object);
    Remember(identity, dictionary);
    // A map with bucket count 0 holds no entries and is written without pairs. A cleared map keeps
    // its bucket count, so it still gets a pairs array, of length 0.
    const bool withPairs = hashSize > 0;
    dictionary.classInfo = withPairs ? schema.classInfo : schema.emptyClassInfo;

    auto& comparer = comparers_[schema.comparerName];
    // One comparer node per comparer name serves the dictionaries of this builder.
    if (comparer == nullptr) {
        const ClassInfo* info = doc_.AddClass(ClassInfo{schema.comparerName, {}, {}, true});
        comparer = &doc_.NewNode(NodeKind::Object);
        comparer->classInfo = info;
    }
    // The order is fixed: version, comparer, bucket count, then the pairs array when withPairs is
    // set.
    dictionary.values = {version, comparer, hashSize};
    if (withPairs) {
        Node& array = doc_.NewNode(NodeKind::Array);
        array.arrayType = schema.pairsArray;
        array.lengths = {static_cast<std::int32_t>(pairs.size())};
        array.values.reserve(pairs.size());
        for (auto& [key, value] : pairs) {
            Node& pair = doc_.NewNode(NodeKind::Object);
            pair.classInfo = schema.pairClassInfo;
            pair.valueType = true;
            pair.values = {std::move(key), std::move(value)};
            array.values.push_back(&pair);
        }
        dictionary.values.push_back(&array);
    }
    return &dictionary;
}

}  // namespace nrbf
