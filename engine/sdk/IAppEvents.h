#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using AppEventValue = std::variant<std::string, int, float>;
using AppEventParameters = std::map<std::string, AppEventValue, std::less<>>;

// The app-events service: named events with an optional value to sum and named parameters.
class IAppEvents {
public:
    virtual ~IAppEvents() = default;

    // Completes on a later frame, never inside this call; then `onInitialized` runs once.
    virtual void Initialize(std::function<void()> onInitialized = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogEvent(std::string_view name, std::optional<float> valueToSum = {},
                          const AppEventParameters& parameters = {}) = 0;
};

}  // namespace engine
