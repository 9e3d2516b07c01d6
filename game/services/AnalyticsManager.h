#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class IAnalytics;
class IAppEvents;
enum class ProgressionStatus;
}  // namespace engine

namespace game {

// Reports launches and each level's start, completion and failure to the analytics and the
// app-events services. One per run: it survives scene loads, and a second one removes itself.
class AnalyticsManager : public engine::Component {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    // The entry of the preference store that marks the first launch as reported.
    static constexpr std::string_view kFirstLaunchPrefsName = "FirstLaunch";
    static constexpr std::string_view kLevelParameter = "fb_level";

    // The live instance; nullptr when none runs.
    static AnalyticsManager* Instance();

    void OnCreate() override;
    void OnDestroy() override;

    // `level` is the persisted, zero-based level number, reported as it is.
    void SendLevelStartEvent(int level);
    void SendLevelCompleteEvent(int level);
    void SendLevelFailEvent(int level);
    // "FirstAppLaunch" once per installation, then "AppLaunch" on every run.
    void SendAppLaunchEvent();

private:
    void SendLevelEvent(std::string_view logLine, std::string_view appEvent,
                        engine::ProgressionStatus status, int level);
    void SendLaunchEvent(std::string_view name);
    engine::IAnalytics& Analytics() const;
    engine::IAppEvents& AppEvents() const;
};

}  // namespace game
