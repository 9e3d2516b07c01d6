/*
 * Keeps a 32 by 32 collision table as one bit mask per layer, with each pair stored twice.
 */
#include "engine/physics/LayerMatrix.h"

#include <cassert>

namespace engine {

void LayerMatrix::Set(int a, int b, bool collide) {
    assert(IsValidLayer(a) && IsValidLayer(b));
    const auto bitA = 1u << a;
    const auto bitB = 1u << b;
    if (collide) {
        // Set(2, 5, true) sets bit 5 of row 2 and bit 2 of row 5.
        _rows[a] |= bitB;
        _rows[b] |= bitA;
    } else {
        _rows[a] &= ~bitB;
        _rows[b] &= ~bitA;
    }
}

bool LayerMatrix::Collide(int a, int b) const {
    assert(IsValidLayer(a) && IsValidLayer(b));
    return (_rows[a] >> b) & 1u;
}

uint32_t LayerMatrix::Mask(int layer) const {
    assert(IsValidLayer(layer));
    return _rows[layer];
}

}  // namespace engine
