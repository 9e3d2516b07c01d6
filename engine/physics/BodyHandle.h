#pragma once
#include "engine/core/Handle.h"

namespace engine {

// Names a body of a PhysicsWorld; once the body is destroyed an old handle reads as dead
// instead of naming the body that reuses its slot.
using BodyHandle = Handle<struct BodyTag>;

}  // namespace engine
