#pragma once
#include "framework/audio/IAudioSettingsContainer.h"

namespace dravent {

// The master settings layer of the whole application.
class IAudioVolumeManager : public IAudioSettingsContainer {};

}  // namespace dravent
