/*
 * Puts counting versions of malloc, calloc and realloc in front of glibc's, all adding to one
 * atomic counter. A caller reads AllocationCount before and after the work it measures and takes
 * the difference.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

// glibc's allocator under its own names, so the definitions below can count and pass on.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace {
// Constant-initialised, so allocations made while other statics are still being constructed are
// counted too.
std::atomic<long> allocations{0};
}  // namespace

long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    // One call counts once, whether or not the block moves.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
