#pragma once
#include "engine/render/Image.h"

namespace engine {

// A white disc whose alpha falls off smoothly towards its rim: a soft mark for projectors,
// shadows under characters and particles. `hardness` 0..1 is how much of the radius is fully
// opaque.
Image MakeSoftCircle(int size, float hardness = 0.3f);

}  // namespace engine
