/*
 * Shows platform log messages on screen as lines borrowed from a pool. Subscribing adds a listener
 * to the world's log; a message then gets a colour by its kind, and a pooled line is filled,
 * stamped and moved to the front, with a routine to give it back after a positive delay. Scene
 * problems are reported through Log, which can reach this same listener, so _showing drops
 * messages that arrive while a line is being built.
 */
#include "framework/log/UILoggerController.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "framework/log/Log.h"
#include "framework/log/UILogElement.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

UILoggerController* UILoggerController::_instance = nullptr;

namespace {

// Takes references, not pointers, because the pool or the line may be destroyed during the wait;
// then there is nothing to give back.
engine::Routine ReturnToPoolAfter(engine::Ref<Pool> pool, engine::Ref<engine::SceneObject> line,
                                  float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    if (pool && line) pool->Return(line.Get());
}

}  // namespace

std::optional<engine::Color> UILoggerController::ColorFor(engine::LogType type) {
    switch (type) {
        case engine::LogType::Info:
            return kMessageColor;
        case engine::LogType::Warning:
            return kWarningColor;
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            return kErrorColor;
    }
    return std::nullopt;
}

void UILoggerController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_uiTextsPool", _uiTextsPool);
    engine::Field(v, "_defaultShowDelay", _defaultShowDelay);
    engine::Field(v, "_subscribed", _subscribed);
}

void UILoggerController::OnCreate() {
    // A duplicate may have been loaded with _subscribed set. Clearing it makes the
    // SetIsSubscribed(false) in OnDestroy return at once, so no event is raised.
    if (!ServiceInstance::Claim(_instance, *this)) {
        _subscribed = false;  // never listened; nothing to undo
        return;
    }
    // A scene that sets _subscribed means it: listen from the start, without an event.
    if (_subscribed) Listen(true);
}

void UILoggerController::OnDestroy() {
    // The listener captures this, so it must go before the object does. The slot is released
    // afterwards, so event handlers can still find this controller through Instance().
    SetIsSubscribed(false);
    ServiceInstance::Release(_instance, *this);
}

void UILoggerController::SetIsSubscribed(bool subscribed) {
    if (_subscribed == subscribed) return;
    // Flag and listener change before the event is raised, so a handler sees the new state and
    // setting the same value again does nothing.
    _subscribed = subscribed;
    Listen(subscribed);
    _onSubscribedEvent.Raise(subscribed);
}

void UILoggerController::Listen(bool on) {
    auto& messages = GetWorld().Log().OnMessage();
    // _listening records whether a listener is really attached, which _subscribed cannot tell when
    // the scene loads it as true.
    if (on && !_listening) {
        _logListener =
            messages.Add([this](const engine::LogMessage& message) { OnLogMessage(message); });
    } else if (!on && _listening) {
        messages.Remove(_logListener);
    }
    _listening = on;
}

void UILoggerController::OnLogMessage(const engine::LogMessage& message) {
    // What this controller itself reports about its scene must not loop back onto the screen.
    if (_showing) return;
    const std::optional<engine::Color> color = ColorFor(message.type);
    if (!color) return;
    _showing = true;
    ShowLine(message.text, *color, _defaultShowDelay);
    _showing = false;
}

void UILoggerController::ReportOnce(bool& reported, std::string_view text) {
    if (reported) return;
    reported = true;
    Log::Error(text);
}

void UILoggerController::ShowLine(std::string_view text, const engine::Color& color, float delay) {
    Pool* pool = _uiTextsPool.Get();
    if (!pool) {
        ReportOnce(_reportedPool, "UILoggerController on '" + Owner().Name() +
                                      "': _uiTextsPool is not set; log lines are not shown");
        return;
    }
    engine::SceneObject* line = pool->Get();
    UILogElement* element = line ? line->GetComponent<UILogElement>() : nullptr;
    if (!element) {
        // The copy already counts as active, so it goes back before leaving; otherwise each
        // message would use up another one.
        if (line) pool->Return(line);
        ReportOnce(_reportedLine, "UILoggerController on '" + Owner().Name() +
                                      "': the pool's copies have no UILogElement");
        return;
    }
    const std::string stamp = LogTimestamp::Format(_clock());
    // A half-filled line is still shown. The flag is shared with the missing element case above,
    // so only the first of the two is reported.
    if (!element->Setup(text, color, stamp, color))
        ReportOnce(_reportedLine, "UILoggerController on '" + Owner().Name() +
                                      "': a log line lacks its message or time stamp text");
    line->GetTransform().SetAsFirstSibling();

    // Written as a negation so that NaN also lands here, since comparing NaN with 0 gives false.
    if (!(delay >= 0)) {
        ReportOnce(_reportedDelay, "UILoggerController on '" + Owner().Name() +
                                       "': _defaultShowDelay must not be negative; lines stay");
        return;
    }
    // A delay of 0 starts no routine, so the line stays. The smallest positive float is treated as
    // 0 too.
    if (std::abs(delay) > std::numeric_limits<float>::denorm_min())
        element->StartRoutine(ReturnToPoolAfter(engine::Ref<Pool>(pool),
                                                engine::Ref<engine::SceneObject>(line), delay));
}

}  // namespace dravent
