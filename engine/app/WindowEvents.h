#pragma once
#include "engine/core/WorldModule.h"

namespace engine {

// The window's events, once per frame before input is sampled: pointer, keys and focus go to
// Input; the close button ends the run; F11 toggles fullscreen; a resize re-sizes the screen.
class WindowEvents final : public WorldModule {
public:
    explicit WindowEvents(World& world) : WorldModule(world) {}
    int Order() const override { return -200; }
    void OnInput() override;

private:
    bool _fullscreen = false;
};

}  // namespace engine
