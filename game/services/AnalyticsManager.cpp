/*
 * Reports the launch and the progress through levels, sending every event to the analytics
 * service, the app-events service and the game trace. The first manager created claims the shared
 * instance, is kept across scene loads, initialises analytics and reports the launch, all in its
 * creation. Level events share one sender and launch events another, so the three receivers stay
 * in step.
 */
#include "game/services/AnalyticsManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/Sdks.h"
#include "game/core/GameTrace.h"

namespace game {

namespace {
engine::Ref<AnalyticsManager> gInstance;
}

AnalyticsManager* AnalyticsManager::Instance() {
    return gInstance.Get();
}

void AnalyticsManager::OnCreate() {
    if (AnalyticsManager* other = gInstance.Get(); other && other != this) {
        // The object goes at the end of the frame; inactive until then, it does nothing.
        Owner().SetActive(false);
        GetWorld().Destroy(&Owner());
        return;
    }
    gInstance = this;
    GetWorld().KeepAcrossScenes(Owner());
    // Must come before the launch event, which is sent through this same service.
    Analytics().Initialize();
    SendAppLaunchEvent();
}

void AnalyticsManager::OnDestroy() {
    // A duplicate that is being destroyed must not clear the instance that made it give way.
    if (gInstance.Get() == this) gInstance = nullptr;
}

engine::IAnalytics& AnalyticsManager::Analytics() const {
    return GetWorld().Module<engine::Sdks>().Analytics();
}

engine::IAppEvents& AnalyticsManager::AppEvents() const {
    return GetWorld().Module<engine::Sdks>().AppEvents();
}

void AnalyticsManager::SendLevelStartEvent(int level) {
    SendLevelEvent("LevelStartEvent", "LevelStart", engine::ProgressionStatus::Start, level);
}

void AnalyticsManager::SendLevelCompleteEvent(int level) {
    SendLevelEvent("LevelCompleteEvent", "fb_mobile_level_achieved",
                   engine::ProgressionStatus::Complete, level);
}

void AnalyticsManager::SendLevelFailEvent(int level) {
    SendLevelEvent("LevelEndEvent", "LevelFailed", engine::ProgressionStatus::Fail, level);
}

// The level number reaches the app events as a parameter and the analytics as text: level 4 gives
// the value 4 and "Level-4". The log line has a name of its own and is not sent.
void AnalyticsManager::SendLevelEvent(std::string_view logLine, std::string_view appEvent,
                                      engine::ProgressionStatus status, int level) {
    engine::World& world = GetWorld();
    world.Log().Info(std::string(logLine));
    AppEvents().LogEvent(appEvent, std::nullopt,
                         {{std::string(kLevelParameter), engine::AppEventValue(level)}});
    const std::string progression = "Level-" + std::to_string(level);
    Analytics().SendProgressionEvent(status, progression);
    TraceGameEvent(world, "analytics_event",
                   {{"name", appEvent},
                    {"progression", progression},
                    {"status", engine::ProgressionStatusName(status)}});
}

void AnalyticsManager::SendAppLaunchEvent() {
    engine::PrefsStore& store = GetWorld().Module<engine::Prefs>().Store();
    // A missing entry reads as 0 and counts as a first launch. That run sends both events, later
    // runs only the second.
    if (store.GetInt(kFirstLaunchPrefsName, 0) == 0) {
        GetWorld().Log().Info("FirstLaunchEvent");
        store.SetInt(kFirstLaunchPrefsName, 1);
        SendLaunchEvent("FirstAppLaunch");
    }
    GetWorld().Log().Info("AppLaunch");
    SendLaunchEvent("AppLaunch");
}

void AnalyticsManager::SendLaunchEvent(std::string_view name) {
    Analytics().SendDesignEvent(name);
    AppEvents().LogEvent(name);
    TraceGameEvent(GetWorld(), "analytics_event", {{"name", name}});
}

}  // namespace game
