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

// GOOD: a dry knock on wood, brighter than the thud.
engine::PcmAudio BlockGood() {
    SoundCanvas canvas(kEffectRate, 0.35f, false);
    Noise noise(0x600D);
    canvas.AddVoice(0, 0.35f, [](float t) { return Knock(520, t) + 0.45f * Knock(810, t); });
    AddNoiseBurst(canvas, noise, 0, 0.03f, 3500, 0.006f, 0.5f);
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.05f);
    return canvas.Take();
}

// PERFECT: two bell notes a fourth apart with a sparkle; each step of a run of PERFECTs rings a
// step higher on a pentatonic scale.
constexpr int kPerfectSteps[] = {84, 86, 88, 91, 93, 96, 98, 100};

engine::PcmAudio PerfectChime(int step) {
    const int root = kPerfectSteps[step];
    SoundCanvas canvas(kEffectRate, 0.9f, false);
    canvas.AddVoice(0, 0.9f, [=](float t) { return Bell(Hz(root - 7), t, 0.22f); });
    canvas.AddVoice(0.09f, 0.81f, [=](float t) { return Bell(Hz(root), t, 0.3f); });
    Noise noise(0x5BA4 + uint64_t(step));
    for (int i = 0; i < 7; ++i) {  // tiny high glints scattered over the second note
        float start = 0.11f + 0.06f * float(i) + noise.Between(0, 0.03f);
        float hz = noise.Between(3500, 6500);
        float level = 0.16f * (1.0f - float(i) / 8.0f);
        canvas.AddVoice(start, 0.1f,
                        [=](float t) { return level * Strike(t, 0.001f, 0.02f) * Sine(hz, t); });
    }
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.15f);
    return canvas.Take();
}

template <int Step>
engine::PcmAudio PerfectChimeStep() {
    return PerfectChime(Step);
}

// The hook letting go: a metal latch.
engine::PcmAudio BlockRelease() {
    SoundCanvas canvas(kEffectRate, 0.25f, false);
    Noise noise(0x4E1E);
    OnePole air(2500, kEffectRate);
    canvas.AddVoice(0, 0.25f, [&](float t) {
        return 0.6f * Strike(t, 0.001f, 0.05f) * Sine(1150, t) +
               0.3f * Strike(t, 0.001f, 0.03f) * Sine(1730, t) +
               0.5f * Strike(t, 0.0005f, 0.006f) * air.HighPass(noise.Next());
    });
    canvas.AddVoice(0.035f, 0.2f, [](float t) { return 0.4f * Knock(260, t); });
    canvas.Normalize(0.7f);
    canvas.FadeOutEnd(0.04f);
    return canvas.Take();
}

// While a block swings: air past the rope, swelling twice a loop, and a faint creak.
engine::PcmAudio CraneSwing() {
    constexpr float kSeconds = 2.4f;
    SoundCanvas canvas(kEffectRate, kSeconds, true);
    Noise noise(0x5717);
    OnePole lowA(700, kEffectRate), lowB(700, kEffectRate), high(180, kEffectRate);
    canvas.AddVoice(0, kSeconds, [&](float t) {
        float swell =
            0.35f + 0.65f * std::pow(std::sin(std::numbers::pi_v<float> * 2 * t / kSeconds), 2.0f);
        return swell * high.HighPass(lowB.LowPass(lowA.LowPass(noise.Next())));
    });
    for (float at : {0.55f, 1.75f})
        canvas.AddVoice(at, 0.3f, [](float t) {
            float wobble = 210 + 30 * std::sin(kTwoPi * 9 * t);
            return 0.05f * Strike(t, 0.05f, 0.08f) * Sine(wobble, t);
        });
    canvas.Normalize(0.5f);
    return canvas.Take();
}

// A structure finished: a bright rising arpeggio.
engine::PcmAudio StructureFinished() {
    SoundCanvas canvas(kEffectRate, 1.0f, false);
    const int notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        float hz = Hz(notes[i]);
        canvas.AddVoice(0.07f * float(i), 0.7f, [=](float t) { return Pluck(hz, t, 0.16f); });
    }
    canvas.AddVoice(0.28f, 0.72f, [](float t) { return 0.5f * Bell(Hz(96), t, 0.25f); });
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.2f);
    return canvas.Take();
}

// Furniture popping in: a short upward bloop.
engine::PcmAudio FurniturePop() {
    SoundCanvas canvas(kEffectRate, 0.2f, false);
    float phase = 0;
    canvas.AddVoice(0, 0.2f, [&](float t) {
        float hz = 320 + 700 * (1 - std::exp(-t / 0.03f));
        phase += kTwoPi * hz / float(kEffectRate);
        return Strike(t, 0.002f, 0.045f) * std::sin(phase);
    });
    canvas.Normalize(0.7f);
    canvas.FadeOutEnd(0.05f);
    return canvas.Take();
}

// After the collapse: three falling notes over a low minor chord.
engine::PcmAudio LoseSting() {
    SoundCanvas canvas(kEffectRate, 1.6f, false);
    const int falling[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) {
        float hz = Hz(falling[i]);
        float length = i == 2 ? 1.2f : 0.5f;
        canvas.AddVoice(0.22f * float(i), length,
                        [=](float t) { return Pluck(hz, t, i == 2 ? 0.45f : 0.2f); });
    }
    for (int note : {48, 51, 55}) {
        float hz = Hz(note);
        canvas.AddVoice(0.44f, 1.16f, [=](float t) {
            return 0.3f * Strike(t, 0.05f, 0.45f) * (Sine(hz, t) + 0.2f * Sine(2 * hz, t));
        });
    }
    canvas.Normalize(kEffectPeak);
    canvas.FadeOutEnd(0.3f);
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

// Music sits under the effects: its peaks stay well below theirs, so that a landing over the
// loudest bar of a loop still leaves headroom.
constexpr float kMusicPeak = 0.4f;

// A loop in four-beat bars: one chord (four notes) per two bars, pads over them, a bass line and
// a melody, one entry per beat (0 rests). The last pad overlaps bar one, so the seam is smooth.
struct Song {
    float beat;              // seconds
    const int (*chords)[4];  // one per two bars
    int chordCount;
    const int* bassBeats;  // beats of a two-bar span that the root is struck on
    int bassCount;
    const int* melody;  // one entry per beat
    float melodyDecay;
    float padLevel, bassLevel, melodyLevel;
};

SoundCanvas DrawSong(const Song& song) {
    const int beats = song.chordCount * 8;
    SoundCanvas canvas(kMusicRate, float(beats) * song.beat, true);
    for (int c = 0; c < song.chordCount; ++c) {
        const float start = float(c) * 8 * song.beat;
        const float length = 8 * song.beat + 1.0f;
        for (int n = 0; n < 4; ++n) {
            float hz = Hz(song.chords[c][n] + 12);
            float level = song.padLevel;
            canvas.AddVoice(start, length, [=](float t) { return level * Pad(hz, t, length); });
        }
        for (int b = 0; b < song.bassCount; ++b) {
            float hz = Hz(song.chords[c][0]);
            float level = song.bassLevel;
            canvas.AddVoice(start + float(song.bassBeats[b]) * song.beat, 1.4f,
                            [=](float t) { return level * Strike(t, 0.01f, 0.35f) * Sine(hz, t); });
        }
    }
    for (int beat = 0; beat < beats; ++beat) {
        if (!song.melody[beat]) continue;
        float hz = Hz(song.melody[beat]);
        float level = song.melodyLevel, decay = song.melodyDecay;
        canvas.AddVoice(float(beat) * song.beat, 1.6f,
                        [=](float t) { return level * Pluck(hz, t, decay); });
    }
    return canvas;
}

// Soft drums for the livelier loop: a low kick on the beat, a tick of noise between.
void AddDrums(SoundCanvas& canvas, float beat, int beats, uint64_t seed) {
    Noise noise(seed);
    for (int b = 0; b < beats; ++b) {
        const float at = float(b) * beat;
        canvas.AddVoice(at, 0.25f, [](float t) {
            float hz = 55 + 60 * std::exp(-t / 0.03f);
            return 0.35f * Strike(t, 0.002f, 0.09f) * Sine(hz, t);
        });
        OnePole air(7000, kMusicRate);
        canvas.AddVoice(at + beat / 2, 0.06f, [&noise, air](float t) mutable {
            return 0.06f * Strike(t, 0.0005f, 0.012f) * air.HighPass(noise.Next());
        });
    }
}

// The first sceneries: 120 beats a minute, Cmaj7, Am7, Fmaj7, Gsus2, a pentatonic tune.
engine::PcmAudio MusicCalm() {
    static const int chords[4][4] = {
        {48, 55, 64, 71}, {45, 52, 60, 67}, {41, 48, 57, 64}, {43, 50, 57, 62}};
    static const int bass[] = {0, 3, 4, 6};
    static const int melody[32] = {76, 0, 79, 76, 74, 0,  72, 0,  //
                                   72, 0, 76, 72, 69, 0,  67, 0,  //
                                   69, 0, 72, 69, 72, 74, 76, 0,  //
                                   74, 0, 71, 74, 79, 0,  0,  0};
    SoundCanvas canvas = DrawSong({0.5f, chords, 4, bass, 4, melody, 0.4f, 0.22f, 0.35f, 0.3f});
    canvas.Normalize(kMusicPeak);
    return canvas.Take();
}

// Livelier: 132 beats a minute in G, G, D, Em, C, with drums and a busier tune.
engine::PcmAudio MusicUpbeat() {
    constexpr float kBeat = 60.0f / 132.0f;
    static const int chords[4][4] = {
        {43, 50, 59, 62}, {38, 45, 54, 62}, {40, 47, 55, 59}, {36, 43, 52, 55}};
    static const int bass[] = {0, 2, 3, 4, 6, 7};
    static const int melody[32] = {74, 79, 81, 79, 74, 0,  71, 74,  //
                                   78, 0,  76, 74, 73, 74, 76, 0,   //
                                   79, 0,  76, 79, 83, 81, 79, 76,  //
                                   72, 74, 76, 79, 74, 0,  0,  0};
    SoundCanvas canvas = DrawSong({kBeat, chords, 4, bass, 6, melody, 0.22f, 0.16f, 0.3f, 0.3f});
    AddDrums(canvas, kBeat, 32, 0xD2D2);
    canvas.Normalize(kMusicPeak);
    return canvas.Take();
}

// The later sceneries: slower, 100 beats a minute, Dm9, G9, Am7, Em7, a sparse tune.
engine::PcmAudio MusicEvening() {
    constexpr float kBeat = 0.6f;
    static const int chords[4][4] = {
        {38, 53, 57, 64}, {43, 53, 59, 57}, {45, 55, 60, 64}, {40, 50, 55, 59}};
    static const int bass[] = {0, 4, 6};
    static const int melody[32] = {69, 0, 0,  72, 74, 0, 0,  0,  //
                                   71, 0, 69, 67, 69, 0, 0,  0,  //
                                   72, 0, 0,  76, 74, 0, 72, 0,  //
                                   71, 0, 67, 0,  69, 0, 0,  0};
    SoundCanvas canvas = DrawSong({kBeat, chords, 4, bass, 3, melody, 0.55f, 0.24f, 0.35f, 0.28f});
    canvas.Normalize(kMusicPeak);
    return canvas.Take();
}

const GameSound kSounds[] = {
    {"button_click.wav", &ButtonClick},
    {"block_thud.wav", &BlockThud},
    {"block_good.wav", &BlockGood},
    {"block_perfect_1.wav", &PerfectChimeStep<0>},
    {"block_perfect_2.wav", &PerfectChimeStep<1>},
    {"block_perfect_3.wav", &PerfectChimeStep<2>},
    {"block_perfect_4.wav", &PerfectChimeStep<3>},
    {"block_perfect_5.wav", &PerfectChimeStep<4>},
    {"block_perfect_6.wav", &PerfectChimeStep<5>},
    {"block_perfect_7.wav", &PerfectChimeStep<6>},
    {"block_perfect_8.wav", &PerfectChimeStep<7>},
    {"block_release.wav", &BlockRelease},
    {"crane_swing.wav", &CraneSwing},
    {"structure_finished.wav", &StructureFinished},
    {"furniture_pop.wav", &FurniturePop},
    {"win_fanfare.wav", &WinFanfare},
    {"collapse_crash.wav", &CollapseCrash},
    {"lose_sting.wav", &LoseSting},
    {"music_calm.wav", &MusicCalm},
    {"music_upbeat.wav", &MusicUpbeat},
    {"music_evening.wav", &MusicEvening},
};

}  // namespace

std::span<const GameSound> GameSounds() {
    return kSounds;
}

}  // namespace synth
