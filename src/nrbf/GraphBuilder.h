#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nrbf/Document.h"
#include "nrbf/TypeSchema.h"

namespace nrbf {

// Builds the object graph of typed records in the platform's layout. Objects are keyed by
// identity, so an object reached twice becomes one shared node.
class GraphBuilder {
public:
    Document& Doc() { return doc_; }

    // The node already made for this object, or nullptr.
    Node* Find(const void* identity) const;

    Value MakeString(const void* identity, const std::string& text);
    // An object of a record class with its values still null; the caller fills them.
    Node& MakeRecord(const void* identity, const TypeSchema& schema);
    Value MakeEnum(const TypeSchema& schema, std::int32_t value);
    Value MakeStringArray(const void* identity, std::vector<Value> items);
    // items are the list's Count items; spare capacity is filled the platform's way.
    Value MakeList(const void* identity, const TypeSchema& schema, std::vector<Value> items, std::int32_t capacity,
                   std::int32_t version);
    // Dictionaries with a bucket count of 0 have no KeyValuePairs member.
    Value MakeDictionary(const void* identity, const TypeSchema& schema, std::vector<std::pair<Value, Value>> pairs,
                         std::int32_t hashSize, std::int32_t version);

private:
    Value SpareSlot(const TypeSchema& element);
    Node& Remember(const void* identity, Node& node);

    Document doc_;
    std::unordered_map<const void*, Node*> nodes_;
    std::unordered_map<const TypeSchema*, Node*> emptyArrays_;
    std::unordered_map<std::string, Node*> comparers_;
};

}  // namespace nrbf
