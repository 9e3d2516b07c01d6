#pragma once
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

namespace engine::internal {

// Bullet allocates and frees small blocks as bodies move through its broadphase tree, every
// step; from then on its blocks come from size-class free lists that keep what is freed, so
// steady play does not reach malloc. Once per process, before Bullet's first allocation is best
// (blocks allocated before are still freed correctly).
void UseBulletPool();

// Containers of the physics module's own that live as long as a body (or are made and dropped
// while one is built) take their storage from the same pool, so a body that comes into play in
// steady play (a piece growing into view) reaches malloc only when a slab runs out.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= 16);
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = btAlignedAlloc(n * sizeof(T), 16)) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { btAlignedFree(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine::internal
