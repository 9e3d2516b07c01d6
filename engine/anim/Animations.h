#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/WorldModule.h"

namespace engine {

class Animator;
class AssetDatabase;
class ComponentRegistry;

// The world's animators: advanced each frame after the routines and before the late ticks, on
// scaled game time (a time scale of 0 holds every pose).
class Animations final : public WorldModule {
public:
    // Before the tweens, which may move what the bones hang from.
    static constexpr int kOrder = 60;

    explicit Animations(World& world);
    int Order() const override { return kOrder; }
    void OnUpdate() override;

    // Clips (".anim.json") and state machines (".animator.json").
    static void RegisterAssets(AssetDatabase& assets);

    size_t Count() const { return _animators.size(); }
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Animator*> _animators;
};

// Lets scene files name the animation components.
void RegisterAnimComponents(World& world);

}  // namespace engine
