#include "engine/physics/internal/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::internal {
namespace {

// Blocks of up to kClasses * kGrain bytes come from slabs of one size class each; larger ones,
// and ones aligned wider than a grain, from the C library.
class Pool {
public:
    void* Allocate(size_t size, int alignment) {
        if (size == 0) size = 1;
        const size_t cls = (size + kGrain - 1) / kGrain - 1;
        if (cls >= kClasses || size_t(alignment) > kGrain) return FromLibrary(size, alignment);
        std::lock_guard<std::mutex> lock(_mutex);
        Class& c = _classes[cls];
        if (c.free) {
            void* block = c.free;
            c.free = *static_cast<void**>(block);
            return block;
        }
        const size_t blockSize = (cls + 1) * kGrain;
        if (c.cursor + blockSize > c.end) {
            auto* slab = static_cast<char*>(std::aligned_alloc(kGrain, kSlab));
            if (!slab) return nullptr;
            const Slab entry{uintptr_t(slab), uintptr_t(slab) + kSlab, cls};
            _slabs.insert(std::upper_bound(_slabs.begin(), _slabs.end(), entry,
                                           [](const Slab& a, const Slab& b) {
                                               return a.begin < b.begin;
                                           }),
                          entry);
            c.cursor = slab;
            c.end = slab + kSlab;
        }
        void* block = c.cursor;
        c.cursor += blockSize;
        return block;
    }

    void Free(void* block) {
        if (!block) return;
        const auto at = uintptr_t(block);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto slab = std::upper_bound(_slabs.begin(), _slabs.end(), at,
                                         [](uintptr_t p, const Slab& s) { return p < s.begin; });
            if (slab != _slabs.begin() && at < (--slab)->end) {
                Class& c = _classes[slab->cls];
                *static_cast<void**>(block) = c.free;
                c.free = block;
                return;
            }
        }
        // Not from a slab: the C library's, kept as Bullet's own default keeps it (so blocks
        // Bullet allocated before the pool was set free alike).
        std::free(static_cast<void**>(block)[-1]);
    }

private:
    static void* FromLibrary(size_t size, int alignment) {
        auto* start = static_cast<char*>(std::malloc(size + sizeof(void*) + size_t(alignment) - 1));
        if (!start) return nullptr;
        char* block = btAlignPointer(start + sizeof(void*), size_t(alignment));
        reinterpret_cast<void**>(block)[-1] = start;
        return block;
    }

    static constexpr size_t kGrain = 16;
    static constexpr size_t kClasses = 64;  // up to 1 KiB
    static constexpr size_t kSlab = 64 * 1024;

    struct Class {
        void* free = nullptr;
        char* cursor = nullptr;
        char* end = nullptr;
    };
    struct Slab {
        uintptr_t begin, end;
        size_t cls;
    };

    std::mutex _mutex;
    Class _classes[kClasses];
    std::vector<Slab> _slabs;  // by address
};

// Never destroyed: Bullet objects may outlive every other static.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void* AllocateAligned(size_t size, int alignment) {
    return ThePool().Allocate(size, alignment);
}

void FreeAligned(void* block) {
    ThePool().Free(block);
}

}  // namespace

void UseBulletPool() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(AllocateAligned, FreeAligned); });
}

}  // namespace engine::internal
