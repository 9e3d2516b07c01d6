#pragma once
#include "engine/core/Random.h"

namespace dravent {

// The running world's shared generator. Outside a world (plain tools) a private generator with
// the world's default seed stands in, so that code still runs and stays repeatable.
engine::Random& SharedRandom();

}  // namespace dravent
