#pragma once
#include <compare>
#include <span>
#include <vector>

#include "engine/physics/ContactPair.h"

class btDispatcher;

namespace engine {

// Turns Bullet's contact manifolds into one pair per touching couple of bodies per step, and
// tells a first touch from a lasting one by remembering last step's pairs. Its vectors are
// reused, so a steady scene allocates nothing.
class ContactTracker {
public:
    ContactTracker();
    // Reads every manifold of the step just taken. Points farther apart than touchDistance
    // don't count as touching.
    void Gather(btDispatcher& dispatcher, float touchDistance);
    std::span<const ContactPair> Pairs() const { return _pairs; }
    void Clear();

private:
    struct Key {
        uint64_t a = 0, b = 0;  // slot index and generation of each body, lower slot first
        auto operator<=>(const Key&) const = default;
    };
    struct Found {
        Key key;
        int manifold = 0;
        bool swapped = false;  // Bullet's first body is our b
        bool trigger = false;
    };

    std::vector<Found> _found;
    std::vector<PairPoint> _points;
    std::vector<ContactPair> _pairs;
    std::vector<size_t> _pointCounts;  // one per pair
    std::vector<Key> _keys;
    std::vector<Key> _previousKeys;
};

}  // namespace engine
