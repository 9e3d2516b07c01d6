#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixCommand.h"
#include "engine/audio/MixVoice.h"
#include "engine/audio/SpatialGains.h"
#include "engine/audio/SpscRing.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Result.h"

namespace engine {

class AudioClip;
class ClipSamples;

// Plays clips on a fixed set of voices and mixes them to stereo. Every call except MixInto is
// for the main thread. Changes reach the mixing thread through a lock-free ring; play state
// comes back through atomics, so the mixing thread never locks, allocates or frees.
//
// Where the mix goes:
// - deviceless (the start, or after SetDeviceless): only explicit MixInto calls advance voices;
// - device (OpenDevice succeeded): SDL's audio thread calls MixInto;
// - silent (OpenDevice failed, or RunSilent): Update(delta) advances voices by the frame's time,
//   so sounds still end on time without any output.
class AudioMixer {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kDefaultVoiceCount = 128;
    static constexpr int kDeviceBufferFrames = 1024;
    static constexpr size_t kRingSize = 1024;
    // Changes other than gains past a full ring; an output that leaves this many unread has
    // stalled, and the mixer goes on silent rather than hold more.
    static constexpr size_t kPendingLimit = 4 * kRingSize;

    explicit AudioMixer(int sampleRate = kDefaultSampleRate, int voiceCount = kDefaultVoiceCount);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output. Without one the mixer runs silent; the returned warning is the
    // only report of that, for the caller to log.
    std::optional<std::string> OpenDevice();
    // Closes any device; from now on only MixInto calls advance the voices.
    void SetDeviceless();
    // Closes any device; from now on Update(delta) advances the voices, with no output. For
    // runs whose frames do not follow the wall clock: a device would play their sounds in real
    // time, so a sound would outlast its frames by far and hold its voice.
    void RunSilent();
    // Set once the output stopped taking changes and the mixer went on silent; the text is for
    // the caller to log, once.
    std::optional<std::string> TakeStallWarning();
    // Changes waiting for room in the ring (bounded: see kPendingLimit).
    size_t PendingCommands() const { return _pending.size(); }
    bool HasDevice() const { return _device.IsOpen(); }
    int SampleRate() const { return _sampleRate; }

    // Once per frame on the main thread: passes on queued changes, releases clips the mixing
    // thread has let go of and, when silent, advances the voices by unscaledDelta seconds.
    void Update(float unscaledDelta);

    // Fails when every voice is taken.
    Result<VoiceHandle> CreateVoice();
    // Stops the voice at once and lets its clip go; the handle goes stale.
    void FreeVoice(VoiceHandle voice);
    bool IsValid(VoiceHandle voice) const { return Find(voice) != nullptr; }
    int VoicesInUse() const { return int(_slots.size() - _freeSlots.size()); }

    // Calls with a stale or empty handle do nothing; queries on one read as a silent voice.
    // Changing the clip stops the voice. nullptr leaves it without a clip: Play does nothing.
    void SetClip(VoiceHandle voice, const AudioClip* clip);
    // From the start of the clip, also when already playing or paused.
    void Play(VoiceHandle voice);
    void Stop(VoiceHandle voice);
    void Pause(VoiceHandle voice);    // keeps the place; only while playing
    void Unpause(VoiceHandle voice);  // goes on from that place
    void SetLoop(VoiceHandle voice, bool loop);
    void SetVolume(VoiceHandle voice, float volume);  // clamped to 0..1
    void SetMute(VoiceHandle voice, bool mute);
    // Per-ear gains from placement (see ComputeSpatialGains), on top of the volume.
    void SetStereoGains(VoiceHandle voice, StereoGains gains);

    bool IsLooping(VoiceHandle voice) const;
    float Volume(VoiceHandle voice) const;
    bool IsMuted(VoiceHandle voice) const;
    // Playing until stopped or, without loop, until the clip ends. A paused voice is not
    // playing; a muted one is.
    bool IsPlaying(VoiceHandle voice) const;
    bool IsPaused(VoiceHandle voice) const;
    // Seconds into the clip; 0 when stopped or ended.
    float Position(VoiceHandle voice) const;

    void SetMasterVolume(float volume);  // clamped to 0..1
    float MasterVolume() const { return _masterVolume; }

    // Mixes the next `frames` frames into an interleaved stereo buffer (overwriting it). Called
    // by the device's thread, or by the caller when deviceless; never by both.
    void MixInto(float* interleavedStereo, int frames);

private:
    enum class Output { Deviceless, Device, Silent };

    struct Slot {
        uint32_t generation = 1;
        bool inUse = false;
        std::shared_ptr<const ClipSamples> samples;
        int clipRate = 0;
        bool started = false;  // Play given and neither stopped nor seen to end
        bool paused = false;
        bool loop = false;
        bool mute = false;
        float volume = 1;
        StereoGains gains;
        uint32_t serial = 0;
        // The gains the mixing side was last sent; a change waits here while the ring is full,
        // and only the newest is sent.
        float sentLeft = -1, sentRight = -1;
        bool gainsWaiting = false;
    };
    struct Retired {
        uint64_t afterCommand;  // safe to free once the mixing thread has applied this many
        std::shared_ptr<const ClipSamples> samples;
    };
    Slot* Find(VoiceHandle voice);
    const Slot* Find(VoiceHandle voice) const;
    uint32_t IndexOf(const Slot& slot) const { return uint32_t(&slot - _slots.data()); }
    bool HasEnded(const Slot& slot) const;
    bool IsActive(const Slot& slot) const { return slot.started && !HasEnded(slot); }
    void Send(const MixCommand& command);
    void SendGains(Slot& slot);
    bool TrySendGains(Slot& slot);
    void GoSilent(std::string why);
    void DrainOnThisThread();  // silent output only: no other thread mixes
    void Retire(Slot& slot);
    void FlushPending();
    void ReleaseRetired();
    void Apply(const MixCommand& command);
    static void FillFromDevice(void* self, float* out, int frames);

    const int _sampleRate;
    float _masterVolume = 1;
    Output _output = Output::Deviceless;
    double _silentFrameDebt = 0;

    // Main thread.
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::deque<MixCommand> _pending;  // waits here while the ring is full
    std::vector<Retired> _retired;
    uint64_t _commandsQueued = 0;
    size_t _gainsWaiting = 0;  // slots with gainsWaiting set
    std::optional<std::string> _stallWarning;
    std::vector<float> _silentBuffer;

    // Shared.
    SpscRing<MixCommand, kRingSize> _ring;
    std::atomic<uint64_t> _commandsApplied{0};
    std::unique_ptr<std::atomic<uint64_t>[]> _status;  // per voice, see MixVoice::Status

    // Mixing thread.
    std::vector<MixVoice> _voices;
    uint64_t _appliedOnMixThread = 0;

    AudioDevice _device;  // last: closed first, before anything it reads goes away
};

}  // namespace engine
