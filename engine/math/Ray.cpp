/*
 * Normalises the direction so that GetPoint's argument measures length along the ray.
 */
#include "engine/math/Ray.h"

#include "engine/math/Math.h"

namespace engine {

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Normalized(d)) {}

}  // namespace engine
