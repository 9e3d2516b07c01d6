#include "GameSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Noise.h"
#include "OnePole.h"
#include "SoundCanvas.h"

namespace synth {

namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kEffectPeak = 0.8f;
constexpr float kDcCutoff = 30;

float Hz(int midiNote) {
    return 440.0f * std::exp2(float(midiNote - 69) / 12.0f);
}
float Sine(float hz, float t) {
    return std::sin(kTwoPi * hz * t);
}

// Rises smoothly over `attack` seconds, then dies away with time constant `decay`.
float Strike(float t, float attack, float decay) {
    if (t < attack) {
        float s = std::sin(0.5f * std::numbers::pi_v<float> * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

// A struck metal bar: slightly stretched partials, the high ones dying first.
float Bell(float hz, float t, float decay) {
    return Strike(t, 0.003f, decay) * Sine(hz, t) +
           0.35f * Strike(t, 0.002f, decay * 0.45f) * Sine(hz * 2.01f, t) +
           0.18f * Strike(t, 0.002f, decay * 0.25f) * Sine(hz * 3.03f, t) +
           0.08f * Strike(t, 0.001f, decay * 0.12f) * Sine(hz * 5.4f, t);
}

// Soft mallet on wood: a falling pitch and a quick second mode.
float Knock(float hz, float t) {
    float bend = hz * (1.0f + 0.35f * std::exp(-t / 0.02f));
    return Strike(t, 0.002f, 0.07f) * Sine(bend, t) +
           0.3f * Strike(t, 0.001f, 0.025f) * Sine(bend * 2.7f, t);
}

// A gentle pluck with a little body, for melody and arpeggios.
float Pluck(float hz, float t, float decay) {
    return Strike(t, 0.004f, decay) * (Sine(hz, t) + 0.25f * Sine(2 * hz, t)) +
           0.12f * Strike(t, 0.002f, decay * 0.2f) * Sine(4 * hz, t);
}

// Slow swell and fall with a slight chorus from three detuned sines.
float Pad(float hz, float t, float length) {
    const float rise = 1.2f, fall = 1.6f;
    float level = std::min({1.0f, t / rise, std::max(0.0f, (length - t) / fall)});
    level = level * level * (3 - 2 * level);
    return level *
           (Sine(hz, t) + 0.6f * Sine(hz * 1.003f, t) + 0.6f * Sine(hz * 0.997f, t) +
            0.15f * Sine(2 * hz, t)) /
           2.35f;
}

// Noise through a low pass, shaped like a hit.
void AddNoiseBurst(SoundCanvas& canvas, Noise& noise, float start, float length, float cutoff,
                   float decay, float level) {
    OnePole filter(cutoff, canvas.SampleRate());
    OnePole second(cutoff, canvas.SampleRate());
    OnePole dc(kDcCutoff, canvas.SampleRate());  // filtered noise wanders off zero
    canvas.AddVoice(start, length, [&](float t) {
        float band = dc.HighPass(second.LowPass(filter.LowPass(noise.Next())));
        return level * Strike(t, 0.004f, decay) * band;
    });
}

engine::PcmAudio ButtonClick() {
    SoundCanvas canvas(kEffectRate, 0.09f, false);
    Noise noise(0xC11C);
    OnePole air(6000, kEffectRate);
    canvas.AddVoice(0, 0.09f, [&](float t) {
        return Strike(t, 0.0008f, 0.012f) * Sine(1750, t) +
               0.5f * Strike(t, 0.0005f, 0.003f) * air.HighPass(noise.Next());
    });
    canvas.Normalize(0.6f);
    canvas.FadeOutEnd(0.02f);
    return canvas.Take();
}

engine::PcmAudio BlockThud() {
    SoundCanvas canvas(kEffectRate, 0.4f, false);
    Noise noise(0x7D0D);
    canvas.AddVoice(0, 0.4f, [](float t) { return Knock(150, t) + 0.5f * Knock(95, t); });
    AddNoiseBurst(canvas, noise, 0, 0.06f, 900, 0.012f, 0.6f);
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.05f);
    return canvas.Take();
}

engine::PcmAudio BlockGood() {
    SoundCanvas canvas(kEffectRate, 0.8f, false);
    canvas.AddVoice(0, 0.8f, [](float t) { return Bell(Hz(88), t, 0.22f); });  // E6
    canvas.Normalize(0.7f);
    canvas.FadeOutEnd(0.1f);
    return canvas.Take();
}

engine::PcmAudio BlockPerfect() {
    SoundCanvas canvas(kEffectRate, 1.2f, false);
    canvas.AddVoice(0, 1.2f, [](float t) { return Bell(Hz(91), t, 0.25f); });       // G6
    canvas.AddVoice(0.11f, 1.09f, [](float t) { return Bell(Hz(96), t, 0.35f); });  // C7
    Noise noise(0x5BA4);
    for (int i = 0; i < 9; ++i) {  // sparkle: tiny high glints scattered over the second note
        float start = 0.13f + 0.07f * float(i) + noise.Between(0, 0.04f);
        float hz = noise.Between(3500, 6500);
        float level = 0.16f * (1.0f - float(i) / 10.0f);
        canvas.AddVoice(start, 0.12f,
                        [=](float t) { return level * Strike(t, 0.001f, 0.02f) * Sine(hz, t); });
    }
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.15f);
    return canvas.Take();
}

engine::PcmAudio WinFanfare() {
    SoundCanvas canvas(kEffectRate, 2.0f, false);
    const int rising[] = {72, 76, 79, 84, 88, 91};  // C major up two octaves
    for (int i = 0; i < 6; ++i) {
        float hz = Hz(rising[i]);
        canvas.AddVoice(0.11f * float(i), 0.9f, [=](float t) { return Pluck(hz, t, 0.18f); });
    }
    const int chord[] = {60, 64, 67, 72, 76};
    for (int note : chord) {
        float hz = Hz(note);
        canvas.AddVoice(0.75f, 1.25f, [=](float t) {
            return 0.55f * Strike(t, 0.02f, 0.5f) *
                   (Sine(hz, t) + 0.3f * Sine(2 * hz, t) + 0.1f * Sine(3 * hz, t));
        });
    }
    canvas.AddVoice(0.75f, 1.25f, [](float t) { return 0.5f * Bell(Hz(96), t, 0.4f); });
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.3f);
    return canvas.Take();
}

engine::PcmAudio CollapseCrash() {
    SoundCanvas canvas(kEffectRate, 1.8f, false);
    Noise noise(0xC4A5);
    OnePole rumbleA(140, kEffectRate), rumbleB(140, kEffectRate), dc(kDcCutoff, kEffectRate);
    canvas.AddVoice(0, 1.8f, [&](float t) {
        float swell = Strike(t, 0.05f, 0.55f);
        return 2.5f * swell * dc.HighPass(rumbleB.LowPass(rumbleA.LowPass(noise.Next())));
    });
    float at = 0;
    for (int i = 0; i < 11; ++i) {  // blocks hitting the ground, thinning out
        float level = 0.9f * std::pow(0.86f, float(i)) * noise.Between(0.7f, 1.0f);
        AddNoiseBurst(canvas, noise, at, 0.4f, noise.Between(500, 1800), noise.Between(0.04f, 0.1f),
                      level);
        float hz = noise.Between(80, 160);
        canvas.AddVoice(at, 0.35f, [=](float t) { return 0.5f * level * Knock(hz, t); });
        at += noise.Between(0.05f, 0.14f);
    }
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.25f);
    return canvas.Take();
}

// 120 beats a minute, eight bars of four: sixteen seconds that join up end to start.
engine::PcmAudio MusicLoop() {
    constexpr float kBeat = 0.5f;
    SoundCanvas canvas(kMusicRate, 32 * kBeat, true);

    // Two bars each: Cmaj7, Am7, Fmaj7, Gsus2.
    const int chords[4][4] = {
        {48, 55, 64, 71}, {45, 52, 60, 67}, {41, 48, 57, 64}, {43, 50, 57, 62}};
    for (int c = 0; c < 4; ++c) {
        float start = float(c) * 8 * kBeat;
        for (int note : chords[c]) {
            float hz = Hz(note + 12);
            // Each pad overlaps the next chord a little; the last one overlaps bar one.
            canvas.AddVoice(start, 8 * kBeat + 1.0f,
                            [=](float t) { return 0.22f * Pad(hz, t, 8 * kBeat + 1.0f); });
        }
        for (int beat : {0, 3, 4, 6}) {  // a soft bass on the root
            float hz = Hz(chords[c][0]);
            canvas.AddVoice(start + float(beat) * kBeat, 1.4f,
                            [=](float t) { return 0.35f * Strike(t, 0.01f, 0.35f) * Sine(hz, t); });
        }
    }

    // Pentatonic melody, one entry per beat; 0 rests.
    const int melody[32] = {76, 0, 79, 76, 74, 0,  72, 0,  //
                            72, 0, 76, 72, 69, 0,  67, 0,  //
                            69, 0, 72, 69, 72, 74, 76, 0,  //
                            74, 0, 71, 74, 79, 0,  0,  0};
    for (int beat = 0; beat < 32; ++beat) {
        if (!melody[beat]) continue;
        float hz = Hz(melody[beat]);
        canvas.AddVoice(float(beat) * kBeat, 1.6f,
                        [=](float t) { return 0.3f * Pluck(hz, t, 0.4f); });
    }
    canvas.Normalize(0.6f);
    return canvas.Take();
}

const GameSound kSounds[] = {
    {"button_click.wav", &ButtonClick}, {"block_thud.wav", &BlockThud},
    {"block_good.wav", &BlockGood},     {"block_perfect.wav", &BlockPerfect},
    {"win_fanfare.wav", &WinFanfare},   {"collapse_crash.wav", &CollapseCrash},
    {"music_loop.wav", &MusicLoop},
};

}  // namespace

std::span<const GameSound> GameSounds() {
    return kSounds;
}

}  // namespace synth
