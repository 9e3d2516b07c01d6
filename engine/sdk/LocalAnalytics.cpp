#include "engine/sdk/LocalAnalytics.h"

#include "engine/sdk/EventJournal.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "?";
}

void LocalAnalytics::Initialize() {
    _journal.Write(kSdkName, "initialize", "local");
}

void LocalAnalytics::SendDesignEvent(std::string_view eventId, std::optional<float> value) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    if (value) extra["value"] = EventJournal::Number(*value);
    _journal.Write(kSdkName, "design", eventId, std::move(extra));
}

void LocalAnalytics::SendProgressionEvent(ProgressionStatus status, std::string_view progression) {
    _journal.Write(kSdkName, "progression", progression,
                   {{"status", ProgressionStatusName(status)}});
}

}  // namespace engine
