/*
 * Reduces Bullet's manifolds to one ContactPair per touching couple of bodies. Gather filters the
 * manifolds into _found, sorts them so those of one couple lie together, then merges each group's
 * points. A pair is new when its key is absent from the previous Gather's keys. The spans in the
 * pairs point into _points, so they last only until the next Gather or Clear.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/physics/BodyTag.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {
namespace {

const BodyTag* TagOf(const btCollisionObject* object) {
    return static_cast<const BodyTag*>(object->getUserPointer());
}

// The slot index fills the high half, so keys sort by slot first: index 3, generation 2 gives
// 0x0000000300000002. With the generation in the key, a new body in a reused slot counts as a
// first touch.
uint64_t KeyPart(BodyHandle h) {
    return (uint64_t(h.index) << 32) | h.generation;
}

bool Touching(const btPersistentManifold& m, float touchDistance) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= touchDistance) return true;
    return false;
}

}  // namespace

ContactTracker::ContactTracker() {
    // Room for a tall house and its furniture from the start: growing to it would allocate in
    // the steps just after landings, one doubling at a time.
    constexpr size_t kPairs = 512;
    _found.reserve(kPairs);
    _points.reserve(4 * kPairs);
    _pairs.reserve(kPairs);
    _pointCounts.reserve(kPairs);
    _keys.reserve(kPairs);
    _previousKeys.reserve(kPairs);
}

// Last step's keys go too, so the next Gather reports each pair it finds as beginning.
void ContactTracker::Clear() {
    _found.clear();
    _points.clear();
    _pairs.clear();
    _pointCounts.clear();
    _keys.clear();
    _previousKeys.clear();
}

void ContactTracker::Gather(btDispatcher& dispatcher, float touchDistance) {
    _found.clear();
    _points.clear();
    _pairs.clear();
    _pointCounts.clear();
    _keys.clear();

    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const BodyTag* t0 = TagOf(m.getBody0());
        const BodyTag* t1 = TagOf(m.getBody1());
        // Bodies that nothing moves raise nothing between themselves.
        if (!t0 || !t1 || (!t0->dynamic && !t1->dynamic)) continue;
        if (!Touching(m, touchDistance)) continue;
        // Bullet may list the two bodies in either order; the lower slot index becomes a, so a
        // couple has one key whichever way round it comes.
        const bool swapped = t1->handle.index < t0->handle.index;
        const BodyTag* a = swapped ? t1 : t0;
        const BodyTag* b = swapped ? t0 : t1;
        _found.push_back(
            {{KeyPart(a->handle), KeyPart(b->handle)}, i, swapped, t0->trigger || t1->trigger});
    }
    // A couple of compound bodies has one manifold per touching pair of children: group them.
    std::sort(_found.begin(), _found.end(), [](const Found& x, const Found& y) {
        // Ordering by manifold within a key fixes the order of a pair's points. The key order also
        // carries over to _keys, which the binary search of the next step depends on.
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });

    for (size_t i = 0; i < _found.size();) {
        const Key key = _found[i].key;
        const size_t firstPoint = _points.size();
        bool trigger = false;
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        for (; i < _found.size() && _found[i].key == key; ++i) {
            const Found& f = _found[i];
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(f.manifold);
            objectA = f.swapped ? m.getBody1() : m.getBody0();
            objectB = f.swapped ? m.getBody0() : m.getBody1();
            trigger = trigger || f.trigger;
            for (int p = 0; p < m.getNumContacts(); ++p) {
                const btManifoldPoint& pt = m.getContactPoint(p);
                if (pt.getDistance() > touchDistance) continue;
                const btVector3 normal = f.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                // Bullet leaves the index at -1 when a shape has no child index; that becomes 0,
                // the first collider in the body's list.
                const int index0 = std::max(pt.m_index0, 0);
                const int index1 = std::max(pt.m_index1, 0);
                _points.push_back({FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f),
                                   FromBt(normal), pt.getDistance(), f.swapped ? index1 : index0,
                                   f.swapped ? index0 : index1});
            }
        }
        const BodyTag* a = TagOf(objectA);
        const BodyTag* b = TagOf(objectB);
        // _previousKeys is sorted because keys are pushed in the order of the sorted _found.
        const bool begin = !std::binary_search(_previousKeys.begin(), _previousKeys.end(), key);
        // Points are attached below, once the point list has stopped growing.
        _pairs.push_back({a->handle, b->handle, a->userId, b->userId, begin, trigger, {}});
        _pointCounts.push_back(_points.size() - firstPoint);
        _keys.push_back(key);
    }
    size_t offset = 0;
    // Pairs and counts run in the same order, so a running offset finds each slice: counts 4, 2, 1
    // start at 0, 4, 6.
    for (size_t i = 0; i < _pairs.size(); ++i) {
        _pairs[i].points = {_points.data() + offset, _pointCounts[i]};
        offset += _pointCounts[i];
    }
    // This step's keys become the previous ones; the older set stays in _keys until the next
    // Gather clears it.
    std::swap(_keys, _previousKeys);
}

}  // namespace engine
