/*
 * Turns a JsonNode tree into text by trying the one-line form first and breaking a container over
 * several lines only when that form is too wide. PrintNode decides this afresh for each nested
 * value, so a broken object can still hold one-line arrays. Both functions append to a string
 * owned by the caller.
 */
#include "app/storage/JsonLayout.h"

#include "app/storage/JsonText.h"

namespace app {

namespace {

void AppendCompact(const JsonNode& node, std::string& out) {
    switch (node.kind) {
    case JsonNode::Kind::Null: out += "null"; return;
    case JsonNode::Kind::Bool: out += node.boolean ? "true" : "false"; return;
    // The literal goes out unchanged, so no digits are lost to a conversion.
    case JsonNode::Kind::Number: out += node.text; return;
    case JsonNode::Kind::String: out += JsonText::Quote(node.text); return;
    case JsonNode::Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            if (i > 0)
                out += ", ";
            AppendCompact(node.items[i], out);
        }
        out += ']';
        return;
    case JsonNode::Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < node.members.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += JsonText::Quote(node.members[i].first);
            out += ": ";
            AppendCompact(node.members[i].second, out);
        }
        out += '}';
        return;
    }
}

// Returns the node on one line when it fits; the column is counted in UTF-16 units, as the
// reference printer counts them.
void PrintNode(const JsonNode& node, std::string& out, std::size_t indent, std::size_t column) {
    std::string compact;
    AppendCompact(node, compact);
    bool container = node.kind == JsonNode::Kind::Array || node.kind == JsonNode::Kind::Object;
    bool empty = node.items.empty() && node.members.empty();
    // Scalars and empty containers have nothing to break, so they stay on the line even beyond the
    // limit. A comma that follows is not counted.
    if (!container || empty || column + JsonText::Utf16Length(compact) <= JsonLayout::LineWidth) {
        out += compact;
        return;
    }
    std::string inner(indent + 2, ' ');
    if (node.kind == JsonNode::Kind::Array) {
        out += "[\n";
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            out += inner;
            PrintNode(node.items[i], out, indent + 2, indent + 2);
            out += i + 1 < node.items.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < node.members.size(); ++i) {
        std::string key = JsonText::Quote(node.members[i].first) + ": ";
        out += inner + key;
        // The value starts after its key, but its closing bracket lines up with the key, hence
        // separate column and indent. Under the root, key "ab" takes 6 columns with quotes, colon
        // and space, so its value starts at column 8 and stays on the line up to 92 units.
        PrintNode(node.members[i].second, out, indent + 2, indent + 2 + JsonText::Utf16Length(key));
        out += i + 1 < node.members.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

}  // namespace

std::string JsonLayout::Print(const JsonNode& root) {
    std::string out;
    PrintNode(root, out, 0, 0);
    // Added here and not in PrintNode, which also runs for nested values.
    out += '\n';
    return out;
}

}  // namespace app
