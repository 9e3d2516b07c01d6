/*
 * Turns analytics calls into event journal lines, with the event id or progression as the line's
 * name and the value or status as an extra field.
 */
#include "engine/sdk/LocalAnalytics.h"

#include "engine/core/Reflection.h"
#include "engine/sdk/EventJournal.h"
#include "engine/sdk/IAnalytics.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::ProgressionStatus, (Start, 0), (Complete, 1), (Fail, 2))

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    return EnumToWords(status);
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
    // The doubled braces build an object with one field; a single pair would build an array of two
    // strings.
    _journal.Write(kSdkName, "progression", progression,
                   {{"status", ProgressionStatusName(status)}});
}

}  // namespace engine
