#pragma once
// Counts every heap allocation of the benchmark program that includes it (once: each benchmark
// is one file), at malloc: these definitions take the place of the C library's for the whole
// process, so what Bullet, SQLite, FreeType, SDL and operator new allocate is counted alike.
// The work is passed on to glibc's own entry points.
#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace benchsupport {
inline std::atomic<uint64_t> gAllocations{0};
// Allocations made so far by the whole program.
inline uint64_t HeapAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace benchsupport

extern "C" {
void* malloc(size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    void* p = memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    __libc_free(p);
}
}
