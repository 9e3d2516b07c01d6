#pragma once

namespace engine::internal {

// Bullet allocates and frees small blocks as bodies move through its broadphase tree, every
// step; from then on its blocks come from size-class free lists that keep what is freed, so
// steady play does not reach malloc. Once per process, before Bullet's first allocation is best
// (blocks allocated before are still freed correctly).
void UseBulletPool();

}  // namespace engine::internal
