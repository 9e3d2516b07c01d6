#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Small fixed-size blocks for objects, components and their handle blocks: a level start makes
// and frees them by the thousand, and a list pop costs a fraction of a heap allocation. Blocks
// come from per-thread free lists of 16-byte size classes over pages that live for the run
// (a block freed on another thread joins that thread's list). Larger sizes go to the heap.
// Under the address sanitizer every block is its own heap allocation, so a stale pointer is
// still caught.
constexpr size_t kLargestPooledBlock = 512;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBlocksPooled = false;
#else
constexpr bool kBlocksPooled = true;
#endif

void* AllocateBlock(size_t size);
// `size` as given to AllocateBlock.
void FreeBlock(void* block, size_t size);
// Blocks this thread has handed out and not taken back, pooled or not (frees on another
// thread count there).
int64_t BlocksInUse();

}  // namespace engine::detail
