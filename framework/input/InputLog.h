#pragma once
#include <string>

namespace dravent {

// Where the input service's errors go.
class InputLog {
public:
    static void Error(std::string text);
};

}  // namespace dravent
