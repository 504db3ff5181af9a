/*
 * Checks the shape of graph nodes and hands out their values, turning a mismatch into a
 * SerializationError; the one exception is SameMembers, which just answers yes or no. Object is
 * the gate for class instances: it accepts a node once Matches has tied its class record to the
 * schema. List, Dictionary, Enum and StringArray then look up members through Member and return
 * views or references into the node, not copies, so the graph must outlive them. Matches and
 * SameMembers remember the pairs that agreed in mutable vectors, which is why const calls still
 * change state.
 */
#include "nrbf/GraphReader.h"

namespace nrbf {

const Node& GraphReader::Object(const Value& value, const TypeSchema& schema, std::string_view where) const {
    const Node* node = AsNode(value);
    if (node == nullptr || node->kind != NodeKind::Object) {
        throw SerializationError(fmt::format("'{}' must be an object of class {}", where, schema.typeName));
    }
    // A null value and a string or array node were turned away above, so classInfo is read for
    // object nodes alone.
    if (!Matches(*node->classInfo, schema)) {
        throw SerializationError(fmt::format("'{}' holds class '{}', which is not bound here (expected {})", where,
                                             node->classInfo->name, schema.typeName));
    }
    return *node;
}

bool GraphReader::Matches(const ClassInfo& info, const TypeSchema& schema) const {
    // A stream has few class records and many objects: names are compared once per pair.
    for (const auto& [knownInfo, knownSchema] : matched_) {
        if (knownInfo == &info && knownSchema == &schema) return true;
    }
    // System class records carry no library name, so an empty one is compared as SystemLibrary.
    const std::string_view library = info.library.empty() ? SystemLibrary : info.library;
    if (info.name != schema.typeName || library != schema.library) return false;
    // Only agreeing pairs are kept. The pointers serve as keys, so the class record and the schema
    // must stay at their addresses while this reader is used.
    matched_.emplace_back(&info, &schema);
    return true;
}

// Compares names and order but not member types, so a caller taking values by position still has
// to check each value's type.
bool GraphReader::SameMembers(const ClassInfo& info, const ClassInfo& bound) const {
    for (const auto& [knownInfo, knownBound] : sameMembers_) {
        if (knownInfo == &info && knownBound == &bound) return true;
    }
    if (info.members.size() != bound.members.size()) return false;
    for (std::size_t i = 0; i < info.members.size(); ++i) {
        if (info.members[i].name != bound.members[i].name) return false;
    }
    sameMembers_.emplace_back(&info, &bound);
    return true;
}

const Value& GraphReader::Member(const Node& node, std::string_view name) const {
    const Value* value = node.Member(name);
    if (value == nullptr) {
        throw SerializationError(fmt::format("member '{}' of class '{}' is missing", name, node.ClassName()));
    }
    return *value;
}

// The position is just a hint: a member that sits elsewhere is still found by name, and the call
// throws only when the class has no such member.
const Value& GraphReader::Member(const Node& node, std::size_t expected, std::string_view name) const {
    const Value* value = node.Member(expected, name);
    if (value == nullptr) {
        throw SerializationError(fmt::format("member '{}' of class '{}' is missing", name, node.ClassName()));
    }
    return *value;
}

const Node& GraphReader::StringNode(const Value& value, std::string_view where) const {
    const Node* node = AsNode(value);
    if (node == nullptr || node->kind != NodeKind::String) throw SerializationError(fmt::format("'{}' must be a string", where));
    return *node;
}

// An enum travels as an object whose number sits in value__. Only a 32-bit signed number passes;
// another integer type is refused.
std::int32_t GraphReader::Enum(const Value& value, const TypeSchema& schema, std::string_view where) const {
    const Node& node = Object(value, schema, where);
    const auto* number = std::get_if<std::int32_t>(&Member(node, 0, "value__"));
    if (number == nullptr) throw SerializationError(fmt::format("'{}.value__' has the wrong type", schema.typeName));
    return *number;
}

GraphReader::ListView GraphReader::List(const Node& node, const TypeSchema& schema) const {
    const Node* items = AsNode(Member(node, 0, "_items"));
    const std::string& where = schema.typeName;
    if (items == nullptr || items->kind != NodeKind::Array || items->lengths.size() != 1) {
        throw SerializationError(fmt::format("_items of {} must be a one-dimensional array", where));
    }
    const auto size = Primitive<std::int32_t>(Member(node, 1, "_size"), "_size");
    const auto version = Primitive<std::int32_t>(Member(node, 2, "_version"), "_version");
    const auto capacity = static_cast<std::int32_t>(items->values.size());
    // The array may be longer than the list: 4 slots with _size 3 is valid and gives capacity 4,
    // while _size 5 throws. Readers of the view can therefore index up to size without another
    // check.
    if (size < 0 || size > capacity) {
        throw SerializationError(fmt::format("_size {} of {} does not fit its {} items", size, where, capacity));
    }
    return ListView{&items->values, size, capacity, version};
}

GraphReader::DictionaryView GraphReader::Dictionary(const Node& node, const TypeSchema& schema) const {
    DictionaryView view;
    view.version = Primitive<std::int32_t>(Member(node, 0, "Version"), "Version");
    view.hashSize = Primitive<std::int32_t>(Member(node, 2, "HashSize"), "HashSize");
    // The comparer's value is not used; the call is there to throw when the member is missing.
    Member(node, 1, "Comparer");
    if (view.hashSize < 0) throw SerializationError(fmt::format("negative HashSize {}", view.hashSize));
    if (view.hashSize == 0) return view;  // the platform ignores pairs of a dictionary without buckets
    const Value* pairs = node.Member(3, "KeyValuePairs");
    const Node* array = pairs ? AsNode(*pairs) : nullptr;
    if (array == nullptr || array->kind != NodeKind::Array || array->lengths.size() != 1) {
        throw SerializationError(fmt::format("KeyValuePairs of {} are missing", schema.typeName));
    }
    view.pairs.reserve(array->values.size());
    for (const Value& element : array->values) {
        const Node* pair = AsNode(element);
        // The pointer comparison settles the usual case cheaply; a pair class with another record
        // is accepted by its name.
        if (pair == nullptr || pair->kind != NodeKind::Object ||
            (pair->classInfo != schema.pairClassInfo && pair->classInfo->name != schema.pairClassInfo->name)) {
            throw SerializationError(fmt::format("KeyValuePairs of {} holds something else than a pair", schema.typeName));
        }
        view.pairs.emplace_back(&Member(*pair, 0, "key"), &Member(*pair, 1, "value"));
    }
    return view;
}

// Only the array's shape is checked. Whether each element is a string is left to the caller.
const std::vector<Value>& GraphReader::StringArray(const Node& node, std::string_view where) const {
    if (node.kind != NodeKind::Array || node.lengths.size() != 1) {
        throw SerializationError(fmt::format("'{}' must be a string array", where));
    }
    return node.values;
}

}  // namespace nrbf
