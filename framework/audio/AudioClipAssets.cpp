#include "framework/audio/AudioClipAssets.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"

namespace dravent {

void RegisterAudioClipLoader(engine::AssetDatabase& assets) {
    engine::World& world = assets.GetWorld();
    assets.RegisterLoader<engine::AudioClip>(
        ".wav",
        [&world](
            const engine::AssetFile& file) -> engine::Result<std::unique_ptr<engine::AudioClip>> {
            // Converted once here rather than on every play.
            engine::Audio* audio = world.FindModule<engine::Audio>();
            auto bytes = file.Read();
            if (!bytes) return bytes.GetError();
            return engine::AudioClip::FromWav(
                std::move(bytes).Value(), std::filesystem::path(file.file).stem().string(),
                file.Where(), audio ? audio->Mixer().SampleRate() : 0);
        });
}

}  // namespace dravent
