#pragma once
#include <string>

namespace dravent {

// The shortest decimal text that reads back as the same float ("0.5", "12", "1e+20").
std::string FloatText(float value);

}  // namespace dravent
