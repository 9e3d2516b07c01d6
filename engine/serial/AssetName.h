#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// Asset names come from files and callers: "materials/Wood", "Prefabs/EventSystem". A name is
// a relative path of plain segments, so it can never reach outside the assets folder. Returns
// the name itself, or why it is refused.
Result<std::string> CheckAssetName(std::string_view name);

}  // namespace engine
