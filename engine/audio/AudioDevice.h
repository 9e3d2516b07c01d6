#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The system's audio output through SDL: interleaved stereo float at a fixed rate, filled by a
// function on SDL's audio thread. SDL converts when the hardware wants something else.
class AudioDevice {
public:
    using Fill = void (*)(void* user, float* interleavedStereo, int frames);

    AudioDevice() = default;
    ~AudioDevice() {
        Close();
        ReleaseFailedStart();
    }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts calling fill(user, ...) from SDL's audio thread until Close.
    Result<void> Open(int sampleRate, int bufferFrames, Fill fill, void* user);
    void Close();
    bool IsOpen() const { return _device != 0; }
    // The SDL driver in use ("alsa", "pulseaudio", "dummy", "disk"...), empty when closed.
    const std::string& DriverName() const { return _driver; }

private:
    static void OnAudioThread(void* self, uint8_t* stream, int bytes);
    // Quits SDL's audio kept up by an open that failed.
    void ReleaseFailedStart();

    uint32_t _device = 0;
    Fill _fill = nullptr;
    void* _user = nullptr;
    std::string _driver;
    bool _heldAfterFailure = false;  // SDL's audio started, no device opened
};

}  // namespace engine
