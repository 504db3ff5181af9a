/*
 * Loads fixtures, unpacks their gzip form and compares a decoded graph with reference JSON.
 * GraphJsonMatcher starts at the root and recurses: MatchValue settles nulls and primitives,
 * MatchNode picks a rule by the kind and class of the node, and the list, dictionary and record
 * rules hand their children back to MatchValue. The map of ids is shared by the whole walk, so an
 * "$id" must be met before the "$ref" that names it. A path string grows along the way and labels
 * each failure.
 */
#pragma once

// Shared by the codec and record tests: fixture files, gzip, and a walk that compares a
// graph with the fixture's JSON (the reference printer's conventions).

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "nrbf/Node.h"

namespace nrbf_test {

using Bytes = std::vector<std::uint8_t>;
using Json = nlohmann::ordered_json;

inline std::string FixturePath(const std::string& name) { return std::string(TOBRIN_SHARED_DIR) + "/fixtures/nrbf/" + name; }

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    // Stream iterators copy the bytes unformatted, so whitespace and zero bytes in a fixture
    // survive.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline Bytes Fixture(const std::string& name) { return ReadFile(FixturePath(name)); }

inline Json FixtureJson(const std::string& name) {
    std::ifstream in(FixturePath(name + ".json"));
    return Json::parse(in);
}

// One gzip member, inflated with a cap on the output.
inline Bytes Gunzip(const Bytes& input, std::size_t maxOutput = std::size_t{64} << 20) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer; a bare zlib or
    // deflate stream is refused.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    Bytes output;
    std::uint8_t buffer[16384];
    int status = Z_OK;
    // Input that stops short cannot loop forever: once no progress is possible inflate returns
    // Z_BUF_ERROR, which the status check below turns into an exception.
    while (status != Z_STREAM_END) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error("bad gzip data");
        }
        // avail_out is what inflate left unused, so the difference is what it wrote. With 16384
        // bytes offered and 384 left, 16000 are appended.
        output.insert(output.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        // The cap is tested after each append, so the output can pass it by at most one buffer
        // before the throw. The stream is released by hand on this path too, since z_stream has no
        // destructor.
        if (output.size() > maxOutput) {
            inflateEnd(&stream);
            throw std::runtime_error("gzip output too large");
        }
    }
    inflateEnd(&stream);
    return output;
}

// Base names without an extension; the tests add ".nrbf", ".data" or ".json" to reach the three
// forms of a fixture.
inline const char* const kFixtureNames[] = {"l2d-empty",  "l2d-fresh",    "l2d-populated", "l2d-params-only",
                                            "album-empty", "album-two-designs", "design-upload", "notion-empty",
                                            "notion-three", "notion-large", "strings-shared"};

// Compares a graph with the reference JSON: record members by name and order, lists by
// their Count items, dictionaries as [key, value] pairs, enums as integers, floats as
// 32-bit values, and "$id"/"$ref" as node identity.
class GraphJsonMatcher {
public:
    void Match(const nrbf::Node& root, const Json& json) {
        ASSERT_TRUE(json.is_object());
        ASSERT_EQ(json.value("$type", ""), root.ClassName());
        // The cast only lets the root be wrapped as a Value, so that it goes through the same path
        // as a child; the walk does not change it. The type name starts the path shown in
        // failures, which then grows to something like "Type.Member[0]".
        MatchValue(const_cast<nrbf::Node*>(&root), json, json.value("$type", ""));
    }

private:
    static bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

    // Turns the field behind an auto-property into the property's name: for
    // "<Count>k__BackingField" the '>' is at 6, so five characters from index 1 give "Count".
    // Other names pass through unchanged.
    static std::string JsonName(const std::string& member) {
        if (StartsWith(member, "<") && member.ends_with(">k__BackingField")) return member.substr(1, member.find('>') - 1);
        return member;
    }

    // A shared object's "$id" or "$ref"; returns true when the value was a "$ref".
    bool Identity(const nrbf::Node* node, const Json& json, const std::string& where) {
        if (!json.is_object()) return false;
        if (json.contains("$ref")) {
            // A "$ref" whose "$id" has not been met yet finds a fresh null entry in the map, so
            // the comparison with a real node fails instead of passing unnoticed.
            EXPECT_EQ(ids_[json["$ref"].get<int>()], node) << where << ": $ref " << json["$ref"];
            return true;
        }
        // The id is stored before the children are matched, so a reference from inside the object
        // back to itself already resolves.
        if (json.contains("$id")) ids_[json["$id"].get<int>()] = node;
        return false;
    }

    // A list or array that carries an "$id" is written as an object with its elements under
    // "$values"; otherwise it is the bare JSON array.
    static const Json& Values(const Json& json) { return json.is_object() ? json.at("$values") : json; }

    // Nulls and nodes are dealt with first, which leaves the visitor below with primitives only.
    void MatchValue(const nrbf::Value& value, const Json& json, const std::string& where) {
        if (nrbf::IsNull(value)) {
            EXPECT_TRUE(json.is_null()) << where << ": expected " << json.dump() << ", got null";
            return;
        }
        if (const nrbf::Node* node = nrbf::AsNode(value)) {
            MatchNode(*node, json, where);
            return;
        }
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // This branch has to come before the integral one, because std::is_integral_v is
                // true for bool as well.
                if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_EQ(json, Json(v)) << where;
                } else if constexpr (std::is_same_v<T, float>) {
                    // JSON has no number for NaN or infinity, so those arrive as strings. The
                    // check accepts either non-finite value and does not compare which one the
                    // string names.
                    if (json.is_string()) {
                        EXPECT_TRUE(std::isnan(v) || std::isinf(v)) << where;
                    } else {
                        // JSON numbers parse as doubles; narrowing first lets 0.1 match the stored
                        // 0.1f, which would differ from the double 0.1.
                        EXPECT_EQ(static_cast<float>(json.get<double>()), v) << where;
                    }
                } else if constexpr (std::is_integral_v<T>) {
                    EXPECT_EQ(json.get<std::int64_t>(), static_cast<std::int64_t>(v)) << where;
                } else {
                    ADD_FAILURE() << where << ": unexpected primitive";
                }
            },
            value);
    }

    void MatchNode(const nrbf::Node& node, const Json& json, const std::string& where) {
        // Strings are compared by text and leave before Identity, so this walk does not notice
        // whether two equal strings share a node.
        if (node.kind == nrbf::NodeKind::String) {
            EXPECT_EQ(json, Json(node.text)) << where;
            return;
        }
        // A "$ref" ends the walk here. The object was matched where its "$id" stood, and going in
        // again would never finish on a cycle.
        if (Identity(&node, json, where)) return;
        if (node.kind == nrbf::NodeKind::Array) {
            MatchElements(node.values, node.values.size(), Values(json), where);
            return;
        }
        const std::string& name = node.ClassName();
        if (StartsWith(name, "System.Collections.Generic.List`1")) {
            const nrbf::Node* items = nrbf::AsNode(*node.Member("_items"));
            ASSERT_NE(items, nullptr) << where;
            // The backing array may have spare room behind the live items. With _size 2 and four
            // slots, only the first two are compared, and the JSON must have exactly two.
            MatchElements(items->values, static_cast<std::size_t>(std::get<std::int32_t>(*node.Member("_size"))), Values(json), where);
        } else if (StartsWith(name, "System.Collections.Generic.Dictionary`2")) {
            MatchDictionary(node, Values(json), where);
        } else if (node.classInfo->members.size() == 1 && node.classInfo->members[0].name == "value__") {
            // An enum is a class with the single member value__, while the JSON holds the bare
            // integer, so the wrapper is skipped.
            MatchValue(node.values[0], json, where);
        } else {
            MatchRecord(node, json, where);
        }
    }

    // The count must not exceed the number of values, because the loop indexes them unchecked. The
    // size check comes first so that json[i] stays in range as well.
    void MatchElements(const std::vector<nrbf::Value>& values, std::size_t count, const Json& json, const std::string& where) {
        ASSERT_TRUE(json.is_array()) << where;
        ASSERT_EQ(json.size(), count) << where;
        for (std::size_t i = 0; i < count; ++i) MatchValue(values[i], json[i], where + "[" + std::to_string(i) + "]");
    }

    void MatchDictionary(const nrbf::Node& node, const Json& json, const std::string& where) {
        ASSERT_TRUE(json.is_array()) << where;
        const nrbf::Value* pairs = node.Member("KeyValuePairs");
        // A dictionary without a KeyValuePairs member counts as empty, so its JSON must be an
        // empty array.
        if (pairs == nullptr) {
            EXPECT_TRUE(json.empty()) << where;
            return;
        }
        const nrbf::Node* array = nrbf::AsNode(*pairs);
        ASSERT_NE(array, nullptr) << where;
        ASSERT_EQ(array->values.size(), json.size()) << where;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const nrbf::Node* pair = nrbf::AsNode(array->values[i]);
            ASSERT_NE(pair, nullptr) << where;
            // Each JSON entry is a two-element array, key at 0 and value at 1. Entries are paired
            // by position, so the order of the dictionary matters too.
            MatchValue(*pair->Member("key"), json[i][0], where + " key");
            MatchValue(*pair->Member("value"), json[i][1], where + " value");
        }
    }

    void MatchRecord(const nrbf::Node& node, const Json& json, const std::string& where) {
        ASSERT_TRUE(json.is_object()) << where;
        std::vector<std::string> expected;
        for (const auto& [key, unused] : json.items()) {
            // "$type" and "$id" describe the object and are not members of it; leaving them in
            // would make the name lists differ.
            if (key != "$type" && key != "$id") expected.push_back(key);
        }
        std::vector<std::string> actual;
        for (const auto& member : node.classInfo->members) actual.push_back(JsonName(member.name));
        // Json is the ordered variant and keeps the file's key order, so this compares order as
        // well as names. It must hold before the loop below, which uses one index for both the
        // name and the value.
        ASSERT_EQ(actual, expected) << where << " (" << node.ClassName() << ")";
        for (std::size_t i = 0; i < actual.size(); ++i) MatchValue(node.values[i], json[actual[i]], where + "." + actual[i]);
    }

    // Belongs to one matcher, and ExpectGraphMatches makes a new one per call, so ids from
    // different fixtures cannot mix.
    std::map<int, const nrbf::Node*> ids_;
};

inline void ExpectGraphMatches(const nrbf::Node& root, const Json& json) { GraphJsonMatcher().Match(root, json); }

}  // namespace nrbf_test
