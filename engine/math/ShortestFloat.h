#pragma once
#include <string>

namespace engine {

// The shortest decimal text that reads back as exactly this float ("0.1", not
// "0.100000001490116"); what the saves and journals write for a float.
std::string ShortestFloatText(float value);

}  // namespace engine
