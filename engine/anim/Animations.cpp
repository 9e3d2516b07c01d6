/*
 * Keeps the list of enabled animators and advances each by the frame's delta time. Every animator
 * stores its own index in that list, so adding and removing need no search. Both asset types run
 * their Prepare step as part of loading.
 */
#include "engine/anim/Animations.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"

namespace engine {

Animations::Animations(World& world) : WorldModule(world) {
    RegisterAnimComponents(world);
}

void RegisterAnimComponents(World& world) {
    world.Components().Register<Animator>();
}

void Animations::RegisterAssets(AssetDatabase& assets) {
    assets.RegisterReflectedAsset<AnimationClip>(
        ".anim.json", [](AnimationClip& clip) { return clip.Prepare(); });
    assets.RegisterReflectedAsset<AnimatorController>(
        ".animator.json", [](AnimatorController& controller) { return controller.Prepare(); });
}

void Animations::Add(Animator& animator) {
    // A slot of 0 or more means already listed, so a repeated Add changes nothing.
    if (animator._moduleSlot >= 0) return;
    animator._moduleSlot = int(_animators.size());
    _animators.push_back(&animator);
}

void Animations::Remove(Animator& animator) {
    const int slot = animator._moduleSlot;
    if (slot < 0) return;
    Animator* last = _animators.back();
    // The last animator fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    _animators[size_t(slot)] = last;
    last->_moduleSlot = slot;
    _animators.pop_back();
    // Must follow the slot write above: when the animator is itself the last one, that write sets
    // its slot again.
    animator._moduleSlot = -1;
}

void Animations::OnUpdate() {
    const float dt = GetWorld().GetTime().DeltaTime();
    // By index: an animator's bones may not add or remove animators, but stay safe if they do.
    for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->Advance(dt);
}

}  // namespace engine
