/*
 * Keeps two views of each voice: a slot the main thread edits and a mixing-side voice that turns
 * samples into sound. Setters record the new state in the slot and send a change through the ring,
 * or through a pending queue when the ring is full, and MixInto applies the changes before it
 * renders. Voices report back one packed word, play serial and frame, from which the queries tell
 * playing from ended. Samples a slot gives up stay in a retired list until the count of applied
 * changes shows the mixing side is past them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Silent mixing goes in pieces of at most this many frames, so its buffer stays at 2048 floats
// however long a frame lasted.
constexpr int kSilentChunkFrames = 1024;

// Release builds turn NaN and both infinities into 0, so even +infinity gives silence, not full
// volume. The check has to come before the clamp, since std::clamp hands NaN straight through.
float UnitRange(float v) {
    assert(std::isfinite(v) && "volume must be a number");
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// A status word holds the play's serial in its high 32 bits and the frame in its low 32, so one
// atomic load gives a matching pair.
uint32_t SerialOf(uint64_t status) {
    return uint32_t(status >> 32);
}
uint32_t FrameOf(uint64_t status) {
    return uint32_t(status);
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int voiceCount)
    : _sampleRate(sampleRate),
      _slots(size_t(voiceCount)),
      _status(std::make_unique<std::atomic<uint64_t>[]>(size_t(voiceCount))),
      _voices(size_t(voiceCount)) {
    assert(sampleRate > 0 && voiceCount > 0);
    _freeSlots.reserve(size_t(voiceCount));
    // A sound that ends in a steady frame retires its samples without growing the list.
    _retired.reserve(size_t(voiceCount));
    // Pushed in reverse because CreateVoice takes from the back: the first voice handed out is 0,
    // then 1.
    for (int i = voiceCount - 1; i >= 0; --i) _freeSlots.push_back(uint32_t(i));
    for (int i = 0; i < voiceCount; ++i) _status[size_t(i)].store(0, std::memory_order_relaxed);
}

AudioMixer::~AudioMixer() {
    _device.Close();
}

std::optional<std::string> AudioMixer::OpenDevice() {
    // The old device must be gone first: from here until the new one starts, no audio thread reads
    // the ring.
    _device.Close();
    auto opened = _device.Open(_sampleRate, kDeviceBufferFrames, &AudioMixer::FillFromDevice, this);
    if (opened) {
        _output = Output::Device;
        return std::nullopt;
    }
    RunSilent();
    return opened.ErrorMessage() + "; the game goes on without sound";
}

void AudioMixer::SetDeviceless() {
    _device.Close();
    _output = Output::Deviceless;
}

void AudioMixer::RunSilent() {
    _device.Close();
    _output = Output::Silent;
    _silentBuffer.resize(size_t(2 * kSilentChunkFrames));
    // Changes queued for the previous output are applied now, so they cannot hold up the ones that
    // follow.
    DrainOnThisThread();
}

std::optional<std::string> AudioMixer::TakeStallWarning() {
    return std::exchange(_stallWarning, std::nullopt);
}

void AudioMixer::GoSilent(std::string why) {
    // The mixing thread, if any, has stopped reading: close it and mix on this thread, so
    // sounds still end on time and the ring keeps draining.
    RunSilent();
    _stallWarning = std::move(why);
}

// Each pass empties the ring and refills it from the pending queue, so the loop ends however long
// that queue is. The last refill may stay in the ring for the next mix to apply.
void AudioMixer::DrainOnThisThread() {
    do {
        MixInto(_silentBuffer.data(), 0);  // applies the ring without advancing any voice
        FlushPending();
    } while (!_pending.empty());
}

void AudioMixer::Update(float unscaledDelta) {
    FlushPending();
    if (_output == Output::Silent && std::isfinite(unscaledDelta) && unscaledDelta > 0) {
        // Fractions of a frame carry over to the next update, so silent time does not drift. At
        // 48000 Hz a 0.1 s update owes about 4800 frames, mixed as four chunks of 1024 and one of
        // 704.
        _silentFrameDebt += double(unscaledDelta) * _sampleRate;
        while (_silentFrameDebt >= 1) {
            int frames = int(std::min<double>(_silentFrameDebt, kSilentChunkFrames));
            MixInto(_silentBuffer.data(), frames);
            _silentFrameDebt -= frames;
        }
        // The mixing above made room in the ring, so changes still waiting can move up now.
        FlushPending();
    }
    // Comes last so that samples whose replacement was applied by the silent mixing above are let
    // go in this same update.
    ReleaseRetired();
}

Result<VoiceHandle> AudioMixer::CreateVoice() {
    if (_freeSlots.empty())
        return Result<VoiceHandle>::Fail("audio mixer: all " + std::to_string(_slots.size()) +
                                         " voices are in use");
    uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    Slot& slot = _slots[index];
    uint32_t generation = slot.generation;
    uint32_t serial = slot.serial;
    // Nothing is lost from the _gainsWaiting count here: FreeVoice's Clear went through Send,
    // which settles a slot's waiting gains first.
    slot = Slot{};
    slot.generation = generation;
    slot.serial = serial;  // serials only grow, so no old report matches a new play
    slot.inUse = true;
    // A fresh slot has -1 as its sent gains, which no real gain equals, so this always issues a
    // change and the new owner does not inherit the last one's loudness.
    SendGains(slot);
    return VoiceHandle{index, generation};
}

void AudioMixer::FreeVoice(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot) return;
    // Sent before Retire, so the retired samples wait for this Clear as well.
    Send({.kind = MixCommand::Kind::Clear, .voice = IndexOf(*slot)});
    Retire(*slot);
    slot->inUse = false;
    slot->started = false;
    // Raising the generation makes every copy of the old handle stale, even after the slot is
    // reused. On wrap-around 0 is skipped, so no slot ever carries generation 0.
    if (++slot->generation == 0) slot->generation = 1;
    _freeSlots.push_back(IndexOf(*slot));
}

void AudioMixer::SetClip(VoiceHandle voice, const AudioClip* clip) {
    Slot* slot = Find(voice);
    if (!slot) return;
    MixCommand command{.kind = MixCommand::Kind::SetClip, .voice = IndexOf(*slot)};
    if (clip) {
        // Positions are reported in 32 bits; longer than a day at 48 kHz is not a game sound.
        assert(clip->FrameCount() < int64_t(MixVoice::kEndedFrame));
        command.samples = clip->SharedSamples().get();
        // Capped one below kEndedFrame, the value that marks a finished play, for builds where the
        // assert is compiled out.
        command.frames =
            uint32_t(std::min<int64_t>(clip->FrameCount(), int64_t(MixVoice::kEndedFrame) - 1));
        command.channels = uint8_t(clip->Channels());
        // Clip frames per output frame in 32.32 fixed point: a 24000 Hz clip at 48000 Hz gives
        // 2147483648, half a frame per step.
        command.step = (uint64_t(clip->SampleRate()) << 32) / uint64_t(_sampleRate);
    }
    Send(command);
    // Must follow Send, so the tag covers the change that replaces these samples, and precede the
    // assignment below, because it empties the slot's pointer.
    Retire(*slot);
    if (clip) {
        slot->samples = clip->SharedSamples();
        slot->clipRate = clip->SampleRate();
    }
    slot->started = false;
    slot->paused = false;
}

void AudioMixer::Play(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot || !slot->samples) return;
    // A new serial makes reports from the previous play stop matching, so a restarted sound is not
    // taken for ended before the mixing side has seen this Play.
    ++slot->serial;
    slot->started = true;
    slot->paused = false;
    Send({.kind = MixCommand::Kind::Play, .voice = IndexOf(*slot), .serial = slot->serial});
}

void AudioMixer::Stop(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot) return;
    slot->started = false;
    slot->paused = false;
    Send({.kind = MixCommand::Kind::Stop, .voice = IndexOf(*slot)});
}

void AudioMixer::Pause(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot || !IsActive(*slot) || slot->paused) return;
    slot->paused = true;
    Send({.kind = MixCommand::Kind::Pause, .voice = IndexOf(*slot)});
}

void AudioMixer::Unpause(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot || !IsActive(*slot) || !slot->paused) return;
    slot->paused = false;
    Send({.kind = MixCommand::Kind::Unpause, .voice = IndexOf(*slot)});
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop) {
    Slot* slot = Find(voice);
    if (!slot || slot->loop == loop) return;
    slot->loop = loop;
    Send({.kind = MixCommand::Kind::SetLoop, .loop = loop, .voice = IndexOf(*slot)});
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
    Slot* slot = Find(voice);
    if (!slot) return;
    // Unchanged values need no check here: TrySendGains compares the final ear gains with those
    // last sent.
    slot->volume = UnitRange(volume);
    SendGains(*slot);
}

void AudioMixer::SetMute(VoiceHandle voice, bool mute) {
    Slot* slot = Find(voice);
    if (!slot || slot->mute == mute) return;
    slot->mute = mute;
    SendGains(*slot);
}

void AudioMixer::SetStereoGains(VoiceHandle voice, StereoGains gains) {
    Slot* slot = Find(voice);
    if (!slot) return;
    slot->gains = {UnitRange(gains.left), UnitRange(gains.right)};
    SendGains(*slot);
}

bool AudioMixer::IsLooping(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && slot->loop;
}

float AudioMixer::Volume(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot ? slot->volume : 0.0f;
}

bool AudioMixer::IsMuted(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && slot->mute;
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && IsActive(*slot) && !slot->paused;
}

bool AudioMixer::IsPaused(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    return slot && IsActive(*slot) && slot->paused;
}

float AudioMixer::Position(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    if (!slot || !IsActive(*slot)) return 0;
    uint64_t status = _status[IndexOf(*slot)].load(std::memory_order_acquire);
    if (SerialOf(status) != slot->serial) return 0;  // the play has not reached the mix yet
    // Frames count at the clip's own rate, not the output's: frame 22050 of a 44100 Hz clip is 0.5
    // s.
    return float(double(FrameOf(status)) / slot->clipRate);
}

void AudioMixer::SetMasterVolume(float volume) {
    float master = UnitRange(volume);
    if (master == _masterVolume) return;
    _masterVolume = master;
    // Master volume is multiplied into each voice's gains, so every voice in use needs new ones.
    // Free slots get theirs in CreateVoice.
    for (Slot& slot : _slots)
        if (slot.inUse) SendGains(slot);
}

AudioMixer::Slot* AudioMixer::Find(VoiceHandle voice) {
    return const_cast<Slot*>(std::as_const(*this).Find(voice));
}

const AudioMixer::Slot* AudioMixer::Find(VoiceHandle voice) const {
    if (voice.IsNull() || voice.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[voice.index];
    return slot.inUse && slot.generation == voice.generation ? &slot : nullptr;
}

// The slot's started flag stays set when a clip runs out; this comparison is what makes IsActive
// turn false.
bool AudioMixer::HasEnded(const Slot& slot) const {
    uint64_t status = _status[IndexOf(slot)].load(std::memory_order_acquire);
    return SerialOf(status) == slot.serial && FrameOf(status) == MixVoice::kEndedFrame;
}

// Returns false only when the ring is full, leaving the sent values alone so a later try still
// sees a difference. With volume 0.5, master 0.8 and ear gains 1 and 0.5 it sends 0.4 and 0.2. If
// the gains went back to the sent values while waiting, it just drops the wait.
bool AudioMixer::TrySendGains(Slot& slot) {
    const float gain = slot.mute ? 0.0f : slot.volume * _masterVolume;
    const float left = gain * slot.gains.left, right = gain * slot.gains.right;
    if (left != slot.sentLeft || right != slot.sentRight) {
        if (!_ring.TryPush({.kind = MixCommand::Kind::SetGains,
                            .voice = IndexOf(slot),
                            .left = left,
                            .right = right}))
            return false;
        ++_commandsQueued;
        slot.sentLeft = left;
        slot.sentRight = right;
    }
    if (slot.gainsWaiting) {
        slot.gainsWaiting = false;
        --_gainsWaiting;
    }
    return true;
}

void AudioMixer::SendGains(Slot& slot) {
    // Gains are a state, not an event: one waiting value per voice, the newest.
    if (!_pending.empty() || !TrySendGains(slot)) {
        if (!slot.gainsWaiting) {
            slot.gainsWaiting = true;
            ++_gainsWaiting;
        }
    }
}

void AudioMixer::Send(const MixCommand& command) {
    Slot& slot = _slots[command.voice];
    // The voice's waiting gains go first, so the mixing side sees the changes in their order.
    if (slot.gainsWaiting && (_pending.empty() ? !TrySendGains(slot) : true)) {
        const float gain = slot.mute ? 0.0f : slot.volume * _masterVolume;
        _pending.push_back({.kind = MixCommand::Kind::SetGains,
                            .voice = command.voice,
                            .left = gain * slot.gains.left,
                            .right = gain * slot.gains.right});
        slot.sentLeft = _pending.back().left;
        slot.sentRight = _pending.back().right;
        slot.gainsWaiting = false;
        --_gainsWaiting;
    }
    // Straight to the ring only when nothing is pending; otherwise this change would pass older
    // ones.
    if (_pending.empty() && _ring.TryPush(command)) {
        ++_commandsQueued;
        return;
    }
    _pending.push_back(command);
    FlushPending();
    if (_output == Output::Silent)
        DrainOnThisThread();
    else if (_pending.size() >= kPendingLimit)
        GoSilent("audio: the output took no sound for " + std::to_string(_pending.size()) +
                 " changes; the game goes on without sound");
}

void AudioMixer::FlushPending() {
    while (!_pending.empty() && _ring.TryPush(_pending.front())) {
        _pending.pop_front();
        // Counted on entering the ring, not on joining the queue, so _commandsQueued plus the
        // queue's length is the number of changes issued so far.
        ++_commandsQueued;
    }
    if (!_pending.empty() || _gainsWaiting == 0) return;
    for (Slot& slot : _slots)
        if (slot.gainsWaiting && !TrySendGains(slot)) return;
}

void AudioMixer::Retire(Slot& slot) {
    // Free once the mixing side has applied every change queued so far, the one that replaced
    // these samples included.
    if (slot.samples)
        _retired.push_back({_commandsQueued + _pending.size(), std::move(slot.samples)});
    slot.samples.reset();
    slot.clipRate = 0;
}

void AudioMixer::ReleaseRetired() {
    // Acquire pairs with the release store in MixInto: the mixing side's work on those changes is
    // finished before the samples are dropped here.
    const uint64_t applied = _commandsApplied.load(std::memory_order_acquire);
    std::erase_if(_retired, [applied](const Retired& r) { return r.afterCommand <= applied; });
}

void AudioMixer::Apply(const MixCommand& c) {
    MixVoice& voice = _voices[c.voice];
    switch (c.kind) {
        case MixCommand::Kind::SetClip:
            voice.SetClip(c.samples, c.frames, c.channels, c.step);
            break;
        case MixCommand::Kind::Play:
            voice.Play(c.serial);
            break;
        case MixCommand::Kind::Stop:
            voice.Stop();
            break;
        case MixCommand::Kind::Pause:
            voice.Pause();
            break;
        case MixCommand::Kind::Unpause:
            voice.Unpause();
            break;
        case MixCommand::Kind::SetLoop:
            voice.SetLoop(c.loop);
            break;
        case MixCommand::Kind::SetGains:
            voice.SetGains(c.left, c.right);
            break;
        case MixCommand::Kind::Clear:
            voice.Clear();
            break;
    }
}

// Must have a single caller at a time, since it is the ring's only consumer and owns _voices.
void AudioMixer::MixInto(float* out, int frames) {
    MixCommand command;
    while (_ring.TryPop(command)) {
        Apply(command);
        ++_appliedOnMixThread;
    }
    _commandsApplied.store(_appliedOnMixThread, std::memory_order_release);

    // All voices render into this one buffer, so it has to start from silence.
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    for (size_t i = 0; i < _voices.size(); ++i) {
        MixVoice& voice = _voices[i];
        voice.Render(out, frames);
        uint64_t status = voice.Status();
        // Stored only when it changed, which spares idle voices an atomic write on each mix.
        if (status != voice.PublishedStatus()) {
            voice.PublishedStatus() = status;
            _status[i].store(status, std::memory_order_release);
        }
    }
    // Clamped after all voices are in, not per voice: 0.8 + 0.8 - 0.7 comes out as 0.9, where
    // clamping along the way would give 0.3.
    for (size_t i = 0; i < 2 * size_t(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::FillFromDevice(void* self, float* out, int frames) {
    static_cast<AudioMixer*>(self)->MixInto(out, frames);
}

}  // namespace engine
