#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace dravent {

// How a scene change ended.
enum class LoadSceneResult : int32_t { Success = 0, Failed = 1, Interrupted = 2 };

}  // namespace dravent

ENGINE_ENUM(dravent::LoadSceneResult, (Success, 0), (Failed, 1), (Interrupted, 2))
