#pragma once
#include "engine/sdk/IAnalytics.h"

namespace engine {

class EventJournal;

// Analytics without a network: every call becomes a line in the event journal.
class LocalAnalytics final : public IAnalytics {
public:
    static constexpr const char* kSdkName = "analytics";

    explicit LocalAnalytics(EventJournal& journal) : _journal(journal) {}

    void Initialize() override;
    void SendDesignEvent(std::string_view eventId, std::optional<float> value = {}) override;
    void SendProgressionEvent(ProgressionStatus status, std::string_view progression) override;

private:
    EventJournal& _journal;
};

}  // namespace engine
