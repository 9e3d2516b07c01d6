#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Routine.h"
#include "framework/log/IUILoggerController.h"
#include "framework/log/LogTimestamp.h"
#include "framework/pooling/Pool.h"

namespace dravent {

// The on-screen log: while subscribed, every platform log message is shown for
// _defaultShowDelay seconds of real time (0: for good) as a coloured, time-stamped line from
// _uiTextsPool, newest on top. The first one made stays in charge; a second destroys its own
// object at the end of the frame.
class UILoggerController : public engine::Component, public IUILoggerController {
    ENGINE_COMPONENT(UILoggerController)
public:
    using Clock = std::function<TimeOfDay()>;

    static constexpr engine::Color kMessageColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color kWarningColor{1, 235 / 255.0f, 4 / 255.0f, 1};
    static constexpr engine::Color kErrorColor{1, 0, 0, 1};
    // The line colour for a kind of message; none for kinds that are not shown.
    static std::optional<engine::Color> ColorFor(engine::LogType type);

    static IUILoggerController* Instance() { return _instance; }

    bool IsSubscribed() const override { return _subscribed; }
    void SetIsSubscribed(bool subscribed) override;
    engine::Event<bool>& OnSubscribedEvent() override { return _onSubscribedEvent; }

    Pool* UITextsPool() const { return _uiTextsPool.Get(); }
    void SetUITextsPool(Pool* pool) { _uiTextsPool = pool; }
    float DefaultShowDelay() const { return _defaultShowDelay; }
    void SetDefaultShowDelay(float seconds) { _defaultShowDelay = seconds; }
    // Where time stamps come from; the device's local time unless replaced (tests, replays).
    void SetClock(Clock clock) { _clock = std::move(clock); }

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    static UILoggerController* _instance;

    void Listen(bool on);
    void OnLogMessage(const engine::LogMessage& message);
    void ShowLine(std::string_view text, const engine::Color& color, float delay);
    // Scene mistakes are told once per controller, not once per line.
    void ReportOnce(bool& reported, std::string_view text);

    engine::Ref<Pool> _uiTextsPool;
    float _defaultShowDelay = 0;
    bool _subscribed = false;
    engine::Event<bool> _onSubscribedEvent;

    Clock _clock = LogTimestamp::LocalNow;
    uint64_t _logListener = 0;
    bool _listening = false;
    bool _showing = false;
    bool _reportedPool = false, _reportedLine = false, _reportedDelay = false;
};

}  // namespace dravent
