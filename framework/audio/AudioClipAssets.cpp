/*
 * Loads ".wav" files as clips by one of two routes. The registered loader first tries
 * CheckedForLater, which reads the headers and leaves the samples for later; if that returns an
 * empty pointer, the loader reads the whole file and gives it to AudioClip::FromWav. Errors while
 * loading are returned to the caller, but a sample read that fails later is only logged.
 */
#include "framework/audio/AudioClipAssets.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"

namespace dravent {

namespace {

// A 16-bit sound checked from its chunk headers, its samples read when first played; nothing
// for a file that has to be read whole (another encoding, or a source that cannot seek).
engine::Result<std::unique_ptr<engine::AudioClip>> CheckedForLater(engine::World& world,
                                                                   const engine::AssetFile& file,
                                                                   std::string name, int rate) {
    auto stream = file.storage->Open(file.file);
    if (!stream) return stream.GetError();
    const int64_t size = stream->Size();
    // An empty pointer rather than an error: the loader then goes on to the whole-file route.
    if (size < 0 || uint64_t(size) > engine::AssetStorage::kMaxFileBytes)
        return std::unique_ptr<engine::AudioClip>();
    // A short read counts as a failure, so the header parser never works on half-filled bytes.
    const engine::WavCodec::ReadAt read = [&stream](uint64_t at, size_t bytes, uint8_t* into) {
        return stream->Seek(int64_t(at)) && stream->Read(into, bytes) == bytes;
    };
    auto layout = engine::WavCodec::LocatePcm16(read, uint64_t(size), file.Where());
    if (!layout) return layout.GetError();
    if (!layout.Value()) return std::unique_ptr<engine::AudioClip>();
    const size_t bytes = 2 * layout.Value()->count;
    // The reader runs after this function has returned, so it copies the storage handle, path and
    // offset instead of using `stream`. `world` is captured by reference and has to outlive the
    // clip's reader.
    engine::AudioClip::SampleReader later = [&world, storage = file.storage, path = file.file,
                                             offset = layout.Value()->offset, bytes] {
        auto samples = storage->ReadPart(path, offset, bytes);
        if (samples) return std::move(samples).Value();
        world.Log().Error(samples.ErrorMessage() + "; the sound plays silent");
        return std::string();
    };
    return std::make_unique<engine::AudioClip>(std::move(name), std::move(*layout.Value()),
                                               std::move(later), rate);
}

}  // namespace

void RegisterAudioClipLoader(engine::AssetDatabase& assets) {
    engine::World& world = assets.GetWorld();
    assets.RegisterLoader<engine::AudioClip>(
        ".wav",
        [&world](
            const engine::AssetFile& file) -> engine::Result<std::unique_ptr<engine::AudioClip>> {
            // Converted once to the mixer's rate rather than on every play.
            engine::Audio* audio = world.FindModule<engine::Audio>();
            const int rate = audio ? audio->Mixer().SampleRate() : 0;
            std::string name = std::filesystem::path(file.file).stem().string();
            auto later = CheckedForLater(world, file, name, rate);
            // An error or a finished clip is returned as it is; only success with an empty pointer
            // falls through. `name` was passed by copy because FromWav still needs it.
            if (!later || later.Value()) return later;
            auto bytes = file.Read();
            if (!bytes) return bytes.GetError();
            return engine::AudioClip::FromWav(std::move(bytes).Value(), std::move(name),
                                              file.Where(), rate);
        });
}

}  // namespace dravent
