// Writes the game's sounds as 16-bit WAV files: `synth [output folder]`.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "GameSounds.h"
#include "engine/audio/WavCodec.h"

// Returns 2 for wrong usage and 1 at the first folder or save failure; files saved before that
// stay on disk.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: synth [output folder]   (default: assets/audio)\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets/audio";
    // With an error code, failure is reported here instead of thrown, and a folder that already
    // exists is not an error.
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
        // Levels, for balancing effects against music: peak and RMS in dB below full scale.
        double peak = 0, power = 0;
        for (float s : audio.samples) {
            peak = std::max(peak, double(std::abs(s)));
            // Squares are summed in double because a float total would drop small additions over a
            // long sound.
            power += double(s) * s;
        }
        // Dividing by at least 1 gives an empty sound an RMS of 0 rather than 0/0.
        const double rms = std::sqrt(power / double(std::max<size_t>(audio.samples.size(), 1)));
        // The 1e-9 floor keeps log10 finite, so silence prints as -180 dBFS; a peak of 0.5 prints
        // as -6.0.
        std::printf("%-40s %6.2f s  %5d Hz  peak %6.1f dBFS  rms %6.1f dBFS\n", path.c_str(),
                    double(audio.FrameCount()) / audio.sampleRate, audio.sampleRate,
                    20 * std::log10(std::max(peak, 1e-9)), 20 * std::log10(std::max(rms, 1e-9)));
    }
    return 0;
}
