#include "engine/core/BlockPool.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {
namespace {
thread_local int64_t tInUse = 0;

#if !defined(__SANITIZE_ADDRESS__)
constexpr size_t kGrain = 16;
constexpr size_t kClasses = kLargestPooledBlock / kGrain;
constexpr size_t kPageBytes = 32 * 1024;

struct FreeNode {
    FreeNode* next;
};
// Free blocks first; then the unused rest of the class's last page, carved as needed so that a
// page's memory is touched only as it is used.
struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};
thread_local SizeClass tClasses[kClasses];

// The pages live for the whole run (a handle may let go during exit, after statics are gone);
// they are listed so that they stay reachable.
struct Pages {
    std::mutex lock;
    std::vector<std::unique_ptr<char[]>> pages;
};
Pages& AllPages() {
    static Pages* pages = new Pages;
    return *pages;
}

// Out of line: the list pop stays a handful of instructions without this path's registers.
[[gnu::noinline]] void* CarveFromNewPage(SizeClass& c, size_t blockBytes) {
    std::unique_ptr<char[]> page(new char[kPageBytes]);  // left uninitialised: not touched yet
    c.cursor = page.get() + blockBytes;
    c.end = page.get() + kPageBytes;
    Pages& all = AllPages();
    std::lock_guard<std::mutex> hold(all.lock);
    all.pages.push_back(std::move(page));
    return c.cursor - blockBytes;
}
#endif
}  // namespace

void* AllocateBlock(size_t size) {
    ++tInUse;
#if !defined(__SANITIZE_ADDRESS__)
    if (size == 0) size = 1;
    if (size <= kLargestPooledBlock) {
        const size_t cls = (size - 1) / kGrain;
        SizeClass& c = tClasses[cls];
        if (FreeNode* block = c.free) {
            c.free = block->next;
            return block;
        }
        const size_t blockBytes = (cls + 1) * kGrain;
        if (size_t(c.end - c.cursor) < blockBytes) return CarveFromNewPage(c, blockBytes);
        void* block = c.cursor;
        c.cursor += blockBytes;
        return block;
    }
#endif
    return ::operator new(size);
}

void FreeBlock(void* block, size_t size) {
    if (!block) return;
    --tInUse;
#if !defined(__SANITIZE_ADDRESS__)
    if (size == 0) size = 1;
    if (size <= kLargestPooledBlock) {
        SizeClass& c = tClasses[(size - 1) / kGrain];
        auto* node = static_cast<FreeNode*>(block);
        node->next = c.free;
        c.free = node;
        return;
    }
#endif
    ::operator delete(block, size);
}

int64_t BlocksInUse() {
    return tInUse;
}

}  // namespace engine::detail
