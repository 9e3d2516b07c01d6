/*
 * Lets callers write a text at one of three severities without knowing where it ends up.
 */
#pragma once
#include <string_view>

namespace dravent {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Message(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

}  // namespace dravent
