#pragma once
// Counts every heap allocation of the benchmark program that includes it (once: each benchmark
// is one file), at malloc: these definitions take the place of the C library's for the whole
// process, so what Bullet, SQLite, FreeType, SDL and operator new allocate is counted alike.
// The work is passed on to glibc's own entry points.
// While `RecordingStacks` is on, each allocation's call stack is kept too (a debug aid: which
// code allocates in a window that should allocate nothing); `PrintStacks` shows them grouped.
#include <execinfo.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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

constexpr int kStackDepth = 32;
constexpr size_t kMaxStacks = 65536;
struct AllocationStack {
    void* frames[kStackDepth];
    int depth;
};
inline AllocationStack gStacks[kMaxStacks];
inline std::atomic<size_t> gStackCount{0};
inline std::atomic<bool> gRecording{false};
inline thread_local bool tInRecord = false;

// Starts or stops keeping the stacks of allocations (fixed storage: recording allocates nothing).
inline void RecordingStacks(bool on) {
    if (on) {
        void* prime[2];
        backtrace(prime, 2);  // loads the unwinder now, not inside malloc
    }
    gRecording.store(on, std::memory_order_relaxed);
}

inline void RecordStack() {
    if (!gRecording.load(std::memory_order_relaxed) || tInRecord) return;
    tInRecord = true;
    const size_t at = gStackCount.fetch_add(1, std::memory_order_relaxed);
    if (at < kMaxStacks) gStacks[at].depth = backtrace(gStacks[at].frames, kStackDepth);
    tInRecord = false;
}

// The recorded stacks, the same ones together, most frequent first, on stderr.
inline void PrintStacks() {
    RecordingStacks(false);
    const size_t count = std::min(gStackCount.load(), kMaxStacks);
    auto same = [](const AllocationStack& a, const AllocationStack& b) {
        return a.depth == b.depth &&
               std::memcmp(a.frames, b.frames, sizeof(void*) * size_t(a.depth)) == 0;
    };
    std::vector<std::pair<size_t, size_t>> groups;  // first index, count
    for (size_t i = 0; i < count; ++i) {
        auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
            return same(gStacks[group.first], gStacks[i]);
        });
        if (g == groups.end())
            groups.push_back({i, 1});
        else
            ++g->second;
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    std::fprintf(stderr, "%zu allocations recorded (%zu kept), %zu different stacks\n",
                 gStackCount.load(), count, groups.size());
    for (const auto& [first, n] : groups) {
        std::fprintf(stderr, "-- %zu x\n", n);
        backtrace_symbols_fd(gStacks[first].frames + 1, gStacks[first].depth - 1, 2);
    }
}
}  // namespace benchsupport

extern "C" {
void* malloc(size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordStack();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordStack();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordStack();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    benchsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordStack();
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
