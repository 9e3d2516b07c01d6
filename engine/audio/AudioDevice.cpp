#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace engine {

Result<void> AudioDevice::Open(int sampleRate, int bufferFrames, Fill fill, void* user) {
    Close();
    ReleaseFailedStart();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Result<void>::Fail(std::string("audio: SDL audio could not start: ") +
                                  SDL_GetError());
    _fill = fill;
    _user = user;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(bufferFrames);
    want.callback = &AudioDevice::OnAudioThread;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware needs, so the mixer's rate holds.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // SDL's audio stays up until this object goes: quitting it now waits for the driver's
        // hotplug thread to wake (ALSA: up to 0.1 s), in the middle of the program's start.
        _heldAfterFailure = true;
        return Result<void>::Fail(std::string("audio: no output device could be opened: ") +
                                  SDL_GetError());
    }
    _device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    SDL_PauseAudioDevice(device, 0);
    return {};
}

void AudioDevice::Close() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);  // waits for the audio thread to leave the callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device = 0;
    _driver.clear();
}

void AudioDevice::ReleaseFailedStart() {
    if (!_heldAfterFailure) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _heldAfterFailure = false;
}

void AudioDevice::OnAudioThread(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->_fill(device->_user, reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace engine
