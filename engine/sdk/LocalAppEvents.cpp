/*
 * Journals app events and completes initialisation in two steps: each Update() moves new requests
 * from _requested to _completing and runs the callbacks that were already in _completing.
 */
#include "engine/sdk/LocalAppEvents.h"

#include "engine/sdk/EventJournal.h"

namespace engine {

void LocalAppEvents::Initialize(std::function<void()> onInitialized) {
    _journal.Write(kSdkName, "initialize", "local");
    // An empty callback is queued too, since it is the entry in the queue that makes Update()
    // finish initialisation.
    _requested.push_back(std::move(onInitialized));
}

void LocalAppEvents::Update() {
    if (_completing.empty() && _requested.empty()) return;
    // Callbacks may ask to initialise again; those wait for the next round.
    std::vector<std::function<void()>> done = std::move(_completing);
    _completing = std::move(_requested);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _requested.clear();
    if (done.empty()) return;
    // Set first, so that the callbacks already see IsInitialized() as true.
    _initialized = true;
    for (auto& callback : done)
        if (callback) callback();
}

void LocalAppEvents::LogEvent(std::string_view name, std::optional<float> valueToSum,
                              const AppEventParameters& parameters) {
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    if (valueToSum) extra["value"] = EventJournal::Number(*valueToSum);
    if (!parameters.empty()) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& entry : parameters) {
            // By name: the browser toolchain's compiler cannot capture a structured binding.
            const auto& key = entry.first;
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                        fields[key] = EventJournal::Number(v);
                    else
                        fields[key] = v;
                },
                entry.second);
        }
        // Nested under one key, so a parameter called "value" cannot overwrite the event's own
        // value.
        extra["parameters"] = std::move(fields);
    }
    _journal.Write(kSdkName, "event", name, std::move(extra));
}

}  // namespace engine
