// Writes the game's sounds as 16-bit WAV files: `synth [output folder]`.
#include <cstdio>
#include <filesystem>

#include "GameSounds.h"
#include "engine/audio/WavCodec.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: synth [output folder]   (default: assets/audio)\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets/audio";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "synth: %s: cannot create the folder: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const synth::GameSound& sound : synth::GameSounds()) {
        const engine::PcmAudio audio = sound.make();
        const auto path = folder / sound.fileName;
        if (auto saved = engine::WavCodec::Save(audio, path); !saved) {
            std::fprintf(stderr, "synth: %s\n", saved.ErrorMessage().c_str());
            return 1;
        }
        std::printf("%-40s %6.2f s\n", path.c_str(), double(audio.FrameCount()) / audio.sampleRate);
    }
    return 0;
}
