/*
 * Wraps a std::vector and keeps a capacity and a change counter beside it, both independent of
 * what the vector really allocates. Add and Insert let Grow raise the capacity before they store,
 * and each successful change made through a method counts once. Restore sets items, capacity and
 * counter together and counts nothing. Writes through operator[] or an iterator leave the counter
 * alone.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace nrbf {

// A growable list that keeps the platform list's serialised state: its capacity (0, then 4,
// doubling) and its change counter.
template <class T>
class List {
public:
    using value_type = T;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Version() const { return version_; }

    void Add(T item) {
        Grow(items_.size() + 1);
        items_.push_back(std::move(item));
        ++version_;
    }
    void Insert(std::size_t index, T item) {
        // Tested before Grow, so a refused call leaves capacity and counter as they were. An index
        // equal to the count appends.
        if (index > items_.size()) throw std::out_of_range("List::Insert index out of range");
        Grow(items_.size() + 1);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        ++version_;
    }
    void RemoveAt(std::size_t index) {
        if (index >= items_.size()) throw std::out_of_range("List::RemoveAt index out of range");
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        ++version_;
    }
    // Removes the first item equal to item (for shared pointers: the same object).
    bool Remove(const T& item) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == item) {
                // RemoveAt raises the counter; when nothing matches it stays unchanged.
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    // Counts as a change even on an empty list, and keeps the capacity.
    void Clear() {
        items_.clear();
        ++version_;
    }

    T& operator[](std::size_t index) { return items_.at(index); }
    const T& operator[](std::size_t index) const { return items_.at(index); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

    // State as read from a stream.
    void Restore(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        items_ = std::move(items);
        capacity_ = capacity;
        version_ = version;
    }

private:
    void Grow(std::size_t needed) {
        if (needed <= static_cast<std::size_t>(capacity_)) return;
        // Five Adds to a new list move the capacity from 0 to 4 and then to 8.
        const std::int64_t next = capacity_ == 0 ? 4 : std::int64_t{capacity_} * 2;
        capacity_ = static_cast<std::int32_t>(std::max<std::int64_t>(next, static_cast<std::int64_t>(needed)));
    }

    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace nrbf
