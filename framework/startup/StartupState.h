#pragma once
#include "engine/core/WorldModule.h"

namespace dravent {

// What the start-up has done in this world: whether an initializer has started, and whether
// the start-up has finished. Kept in the world so that every run (and test) begins afresh.
class StartupState final : public engine::WorldModule {
public:
    explicit StartupState(engine::World& world) : WorldModule(world) {}

    bool WasInitializerUsed() const { return _wasInitializerUsed; }
    void SetInitializerUsed() { _wasInitializerUsed = true; }
    bool InitializationComplete() const { return _initializationComplete; }
    void SetInitializationComplete() { _initializationComplete = true; }

private:
    bool _wasInitializerUsed = false;
    bool _initializationComplete = false;
};

}  // namespace dravent
