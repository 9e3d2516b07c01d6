/*
 * Delegates the float formatting to the engine's math code.
 */
#include "framework/data/FloatText.h"

#include "engine/math/ShortestFloat.h"

namespace dravent {

std::string FloatText(float value) {
    return engine::ShortestFloatText(value);
}

}  // namespace dravent
