#pragma once
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

class PrefsOpening;

// The run's one preference store, owned by the world: writes are visible at once and made
// durable at the end of the frame that made them, and when the world ends.
class Prefs final : public WorldModule {
public:
    // Opens "prefs.db" in the world's data folder, or keeps preferences in memory when the world
    // has no data folder (tests, tools). What the store had to work around is logged.
    explicit Prefs(World& world);
    // Uses the given store (tests, or a store opened elsewhere).
    Prefs(World& world, std::unique_ptr<PrefsStore> store);
    // Takes the store opened meanwhile, or does as Prefs(world) when there was no folder.
    Prefs(World& world, PrefsOpening& opening);
    ~Prefs() override;

    PrefsStore& Store() { return *_store; }

    // After everything else that may write in this phase.
    int Order() const override { return 1000; }
    void OnEndOfFrame() override { Commit(); }

    static constexpr const char* kFileName = "prefs.db";

private:
    static std::unique_ptr<PrefsStore> OpenFor(World& world);
    void Commit();
    void ReportWarnings();

    std::unique_ptr<PrefsStore> _store;
    // A store that keeps failing (disk full, locked) would otherwise log the same line every frame.
    std::string _lastError;
};

}  // namespace engine
