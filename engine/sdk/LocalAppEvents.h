#pragma once
#include <vector>

#include "engine/sdk/IAppEvents.h"

namespace engine {

class EventJournal;

// App events without a network: every call becomes a line in the event journal. Initialisation
// finishes on a later frame so that callers cannot come to rely on it being synchronous.
class LocalAppEvents final : public IAppEvents {
public:
    static constexpr const char* kSdkName = "app-events";

    explicit LocalAppEvents(EventJournal& journal) : _journal(journal) {}

    void Initialize(std::function<void()> onInitialized = {}) override;
    bool IsInitialized() const override { return _initialized; }
    void LogEvent(std::string_view name, std::optional<float> valueToSum = {},
                  const AppEventParameters& parameters = {}) override;

    // Once per frame. A request made before this frame's update is seen now and completes on
    // the next one; a request made after it, a frame later.
    void Update();

private:
    EventJournal& _journal;
    std::vector<std::function<void()>> _requested;   // not yet seen by an update
    std::vector<std::function<void()>> _completing;  // complete at the next update
    bool _initialized = false;
};

}  // namespace engine
