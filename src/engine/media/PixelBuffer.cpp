/*
 * Provides memory for pixel buffers, aligned for huge pages from 4 MiB up and from plain malloc
 * below that.
 */
#include "engine/media/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t HugeThreshold = std::size_t{4} << 20;

} // namespace

void* AllocatePixelMemory(std::size_t bytes)
{
    void* memory = nullptr;
    if (bytes >= HugeThreshold) {
        // aligned_alloc expects a multiple of the alignment: 5 MiB becomes 6 MiB.
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        memory = std::aligned_alloc(HugePage, rounded);
        if (memory) {
            // Advice only; without huge pages the memory is still fine.
            ::madvise(memory, rounded, MADV_HUGEPAGE);
        }
    } else {
        // malloc(0) may return null, which would look like a failure below.
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (!memory) {
        throw std::bad_alloc();
    }
    return memory;
}

void FreePixelMemory(void* memory) noexcept
{
    // free accepts blocks from both allocation paths.
    std::free(memory);
}

} // namespace engine
