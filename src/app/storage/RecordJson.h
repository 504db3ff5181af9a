#pragma once

#include <stdexcept>
#include <string>

#include "app/storage/JsonNode.h"
#include "nrbf/Document.h"
#include "nrbf/TypeSchema.h"

namespace app {

// A graph or a JSON text that has no form on the other side (a value kind records never
// hold, JSON that does not describe a record).
class RecordJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON form of record graphs shared with support tools and the platform's reference
// printer: members in stream order, lists and arrays as arrays, dictionaries as [key, value]
// pairs, enums as integers, objects reached twice as "$id"/"$ref".
class RecordJson {
public:
    static constexpr std::size_t MaxDepth = 512;

    static JsonNode ToJson(const nrbf::Document& graph);
    static std::string Print(const nrbf::Document& graph);

    // The graph a JSON record describes, laid out as the platform writes a record of that
    // schema built by adding its items one by one. Throws RecordJsonError naming the member
    // that does not fit.
    static nrbf::Document ToGraph(const JsonNode& json, const nrbf::TypeSchema& rootSchema);
};

}  // namespace app
