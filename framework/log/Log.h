#pragma once
#include <string_view>

namespace dravent {

// The framework's one way to log: through the log service's editor logger (silent in shipped
// runs). Before the log service exists, the same rule applies to the current world's log.
class Log {
public:
    static void Message(std::string_view message);
    static void Warning(std::string_view warning);
    static void Error(std::string_view error);
};

}  // namespace dravent
