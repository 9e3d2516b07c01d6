#pragma once
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// With a freshly made context current: fails unless it is OpenGL ES 3.0 or newer, naming the
// version that was found and which context (`where`) offered it.
Result<void> RequireGles3(std::string_view where);

}  // namespace engine
