#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// Large blocks come back aligned for transparent huge pages: a 12-megapixel
// photo otherwise costs thousands of page faults while it is first written.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory) noexcept;

// Leaves new elements uninitialised: decoders overwrite every byte, and
// zero-filling a 48 MB photo buffer first costs a fifth of the decode.
template <typename T>
class PixelAllocator {
public:
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(AllocatePixelMemory(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t) noexcept { FreePixelMemory(memory); }

    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }
};

// RGBA8 pixel storage.
using PixelBuffer = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

} // namespace engine
