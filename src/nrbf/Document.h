#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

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
        if (blockUsed_ == blockSize_) {
            // Blocks grow, so a small graph stays small and a large one needs few allocations.
            blockSize_ = std::min<std::size_t>(FirstBlockSize << blocks_.size(), LargestBlockSize);
            blocks_.push_back(std::make_unique<Node[]>(blockSize_));
            blockUsed_ = 0;
        }
        Node& node = blocks_.back()[blockUsed_++];
        node.kind = kind;
        node.index = static_cast<std::uint32_t>(count_++);
        return node;
    }
    const ClassInfo* AddClass(ClassInfo info) { return &classes_.emplace_back(std::move(info)); }
    const ArrayType* AddArrayType(ArrayType type) { return &arrayTypes_.emplace_back(std::move(type)); }

    std::size_t NodeCount() const { return count_; }

private:
    static constexpr std::size_t FirstBlockSize = 16;
    static constexpr std::size_t LargestBlockSize = 512;

    // Nodes never move: values point at them.
    std::vector<std::unique_ptr<Node[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t blockUsed_ = 0;
    std::size_t count_ = 0;
    std::deque<ClassInfo> classes_;
    std::deque<ArrayType> arrayTypes_;
};

}  // namespace nrbf
