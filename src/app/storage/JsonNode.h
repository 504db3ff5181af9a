#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

// One value of the record JSON. Numbers keep their literal text, so a float reads back from
// exactly the digits that were printed and "-0" keeps its sign.
struct JsonNode {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // Number: the literal; String: the decoded UTF-8 value
    std::vector<JsonNode> items;
    std::vector<std::pair<std::string, JsonNode>> members;

    // The destructor is defined after the class: clang would otherwise need the member pair
    // complete while it is still being built from this very class.
    JsonNode() = default;
    JsonNode(const JsonNode&) = default;
    JsonNode(JsonNode&&) = default;
    JsonNode& operator=(const JsonNode&) = default;
    JsonNode& operator=(JsonNode&&) = default;
    ~JsonNode();

    static JsonNode Null() { return {}; }
    static JsonNode Bool(bool value) {
        JsonNode node;
        node.kind = Kind::Bool;
        node.boolean = value;
        return node;
    }
    static JsonNode Number(std::string literal) {
        JsonNode node;
        node.kind = Kind::Number;
        node.text = std::move(literal);
        return node;
    }
    static JsonNode String(std::string value) {
        JsonNode node;
        node.kind = Kind::String;
        node.text = std::move(value);
        return node;
    }
    static JsonNode Array() {
        JsonNode node;
        node.kind = Kind::Array;
        return node;
    }
    static JsonNode Object() {
        JsonNode node;
        node.kind = Kind::Object;
        return node;
    }

    void Add(std::string name, JsonNode value) { members.emplace_back(std::move(name), std::move(value)); }
    // The member of that name, or nullptr.
    const JsonNode* Find(std::string_view name) const {
        for (const auto& [key, value] : members)
            if (key == name)
                return &value;
        return nullptr;
    }
};

inline JsonNode::~JsonNode() = default;

}  // namespace app
