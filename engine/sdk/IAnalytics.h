#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

// The analytics service the game reports to. A back end hands each event on once; it neither
// retries nor tells the caller whether delivery worked.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void Initialize() = 0;
    // A design event by identifier, e.g. "AppLaunch", with an optional value.
    virtual void SendDesignEvent(std::string_view eventId, std::optional<float> value = {}) = 0;
    // A progression event with one progression name, e.g. "Level-3".
    virtual void SendProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

}  // namespace engine
