#include "engine/core/Object.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace detail {
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer each block is its own allocation, so a stale handle is caught.
void* LifeBlock::operator new(size_t size) { return ::operator new(size); }
void LifeBlock::operator delete(void* block) { ::operator delete(block); }
#else
namespace {
union FreeBlock {
    FreeBlock* next;
    alignas(LifeBlock) unsigned char bytes[sizeof(LifeBlock)];
};
constexpr size_t kBlocksPerPage = 512;
// The pages live for the whole run (a handle may let go during exit, after statics are gone);
// they are listed so that they stay reachable.
struct Pages {
    std::mutex lock;
    std::vector<std::unique_ptr<FreeBlock[]>> pages;
};
Pages& AllPages() {
    static Pages* pages = new Pages;
    return *pages;
}
// A block freed on another thread joins that thread's list: each list is only its thread's.
thread_local FreeBlock* tFree = nullptr;
}  // namespace

void* LifeBlock::operator new(size_t) {
    if (!tFree) {
        auto page = std::make_unique<FreeBlock[]>(kBlocksPerPage);
        for (size_t i = 0; i + 1 < kBlocksPerPage; ++i) page[i].next = &page[i + 1];
        page[kBlocksPerPage - 1].next = nullptr;
        tFree = &page[0];
        Pages& all = AllPages();
        std::lock_guard<std::mutex> hold(all.lock);
        all.pages.push_back(std::move(page));
    }
    FreeBlock* block = tFree;
    tFree = block->next;
    return block;
}

void LifeBlock::operator delete(void* block) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = tFree;
    tFree = freed;
}
#endif
}  // namespace detail

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;  // ids only need to be unique within a run
    return ++next;
}
}  // namespace

Object::Object() : _life(new detail::LifeBlock{this, 1}), _instanceId(NextInstanceId()) {}

Object::Object(std::string name) : Object() {
    _name = std::move(name);
}

Object::~Object() {
    _life->object = nullptr;
    _life->Release();
}

}  // namespace engine
