#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// Names longer than this get no suggestion.
inline constexpr size_t kNearNamesLongest = 128;

// A hint for a name that matched nothing: " (did you mean a or b?)" when some candidates are
// close, else " (known: ...)" when the list is short, else "" (also for a name past
// kNearNamesLongest).
std::string NearNames(std::string_view wanted, const std::vector<std::string_view>& candidates);

// The readable name of a C++ type for messages, without the engine's namespace.
std::string TypeLabel(const std::type_info& type);

}  // namespace engine
