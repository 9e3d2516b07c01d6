/*
 * Enters six audio component types in the component registry of the world passed in, and touches
 * no other state.
 */
#include "framework/audio/AudioFrameworkComponents.h"

#include "engine/core/World.h"
#include "framework/audio/AudioClipButton.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"

namespace dravent {

void RegisterAudioFrameworkComponents(engine::World& world) {
    // AudioGroup has no entry of its own: it is an Object, not a Component, and reaches scene
    // files through the _groups field that AudioGroupManager reflects.
    world.Components().Register<AudioGroupManager>();
    world.Components().Register<AudioVolumeManager>();
    world.Components().Register<AudioStream>();
    world.Components().Register<AudioStreamManager>();
    world.Components().Register<AudioClipButton>();
    // Still a running service, so scene files may name it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    world.Components().Register<AudioController>();
#pragma GCC diagnostic pop
}

}  // namespace dravent
