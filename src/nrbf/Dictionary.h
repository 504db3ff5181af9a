#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nrbf/HashHelpers.h"

namespace nrbf {

// An insertion-ordered map that keeps the platform dictionary's serialised state: its
// bucket count (`HashSize`, grown along the platform's prime table) and change counter.
// Entries are never removed, so enumeration order is insertion order.
template <class K, class V>
class Dictionary {
public:
    using Entry = std::pair<K, V>;

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    std::int32_t HashSize() const { return hashSize_; }
    std::int32_t Version() const { return version_; }

    // Adds a new key; an existing key is an error, as on the platform.
    void Add(K key, V value) {
        if (index_.contains(key)) throw std::invalid_argument("An item with the same key has already been added.");
        Insert(std::move(key), std::move(value));
        ++version_;
    }
    // Adds or replaces.
    void Set(const K& key, V value) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            Insert(key, std::move(value));
        } else {
            entries_[found->second].second = std::move(value);
        }
        ++version_;
    }

    // As on the platform: the buckets keep their size and the change counter moves, even
    // for an empty map.
    void Clear() {
        entries_.clear();
        index_.clear();
        ++version_;
    }

    bool ContainsKey(const K& key) const { return index_.contains(key); }
    V* Find(const K& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    const V* Find(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    // State as read from a stream: the platform sizes the buckets from hashSize, re-adds the
    // pairs (growing if they do not fit) and then takes over the stored version.
    void Restore(std::int32_t hashSize, std::vector<Entry> pairs, std::int32_t version) {
        entries_.clear();
        index_.clear();
        hashSize_ = hashSize;
        for (auto& pair : pairs) {
            if (index_.contains(pair.first)) throw std::invalid_argument("An item with the same key has already been added.");
            Insert(std::move(pair.first), std::move(pair.second));
        }
        version_ = version;
    }

private:
    void Insert(K key, V value) {
        if (hashSize_ == 0) hashSize_ = HashHelpers::GetPrime(0);
        if (entries_.size() == static_cast<std::size_t>(hashSize_)) hashSize_ = HashHelpers::ExpandPrime(Count());
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
    std::int32_t hashSize_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace nrbf
