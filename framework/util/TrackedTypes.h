#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/math/Math.h"
#include "framework/util/TrackedValue.h"

namespace dravent {

using TrackedBool = TrackedValue<bool>;
using TrackedInt = TrackedValue<int32_t>;
using TrackedFloat = TrackedValue<float>;
using TrackedDouble = TrackedValue<double>;
// Starts empty: C++ strings have no null.
using TrackedString = TrackedValue<std::string>;
// Starts at the clock's epoch; not a scene-set field type.
using TrackedDateTime = TrackedValue<std::chrono::system_clock::time_point>;
using TrackedVector2 = TrackedValue<engine::Vec2>;
using TrackedVector3 = TrackedValue<engine::Vec3>;
using TrackedVector4 = TrackedValue<engine::Vec4>;
using TrackedColor = TrackedValue<engine::Color>;

}  // namespace dravent
