#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nrbf {

class Node;

// Object ids of one stream. The platform numbers objects from one counter, positive for
// objects and negated for inline value types, so ids are dense around zero: a stream cannot
// hold more objects than it has bytes, and a plain table sized by the stream holds their ids.
// Ids beyond that, which only odd streams have, go to a map.
class ObjectTable {
public:
    explicit ObjectTable(std::size_t streamBytes) : denseLimit_(streamBytes + DenseHeadroom) {}

    // False when the id is already taken.
    bool Add(std::int32_t id, Node* node) {
        const std::uint64_t slot = Slot(id);
        if (slot >= denseLimit_) return sparse_.emplace(id, node).second;
        if (slot >= dense_.size()) {
            dense_.resize(std::min<std::uint64_t>(std::max<std::uint64_t>(slot + 1, dense_.size() * 2), denseLimit_));
        }
        if (dense_[slot] != nullptr) return false;
        dense_[slot] = node;
        return true;
    }

    Node* Find(std::int32_t id) const {
        const std::uint64_t slot = Slot(id);
        if (slot < denseLimit_) return slot < dense_.size() ? dense_[slot] : nullptr;
        const auto found = sparse_.find(id);
        return found == sparse_.end() ? nullptr : found->second;
    }

private:
    static constexpr std::uint64_t DenseHeadroom = 4096;

    // 0, -1, 1, -2, 2, ... onto 0, 1, 2, 3, 4, ...
    static std::uint64_t Slot(std::int32_t id) {
        const std::int64_t wide = id;
        return wide >= 0 ? static_cast<std::uint64_t>(wide) * 2 : static_cast<std::uint64_t>(-wide) * 2 - 1;
    }

    std::uint64_t denseLimit_;
    std::vector<Node*> dense_;
    std::unordered_map<std::int32_t, Node*> sparse_;
};

}  // namespace nrbf
