#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// A hint for a name that matched nothing: " (did you mean a or b?)" when some candidates are
// close, else " (known: ...)" when the list is short, else "".
std::string NearNames(std::string_view wanted, const std::vector<std::string_view>& candidates);

// The readable name of a C++ type for messages, without the engine's namespace.
std::string TypeLabel(const std::type_info& type);

}  // namespace engine
