#pragma once

#include <deque>

#include "nrbf/Node.h"

namespace nrbf {

// Owns every node and class record of one graph, so that shared and even cyclic references
// are plain pointers.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    Node* root = nullptr;

    Node& NewNode(NodeKind kind) {
        Node& node = nodes_.emplace_back();
        node.kind = kind;
        return node;
    }
    const ClassInfo* AddClass(ClassInfo info) { return &classes_.emplace_back(std::move(info)); }
    const ArrayType* AddArrayType(ArrayType type) { return &arrayTypes_.emplace_back(std::move(type)); }

    std::size_t NodeCount() const { return nodes_.size(); }

private:
    std::deque<Node> nodes_;
    std::deque<ClassInfo> classes_;
    std::deque<ArrayType> arrayTypes_;
};

}  // namespace nrbf
