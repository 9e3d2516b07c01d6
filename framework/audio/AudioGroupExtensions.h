#pragma once
#include <string>

#include "framework/audio/IAudioGroup.h"

namespace dravent {

class AudioGroupExtensions {
public:
    // Renames the group and hands it back, for chaining; a missing group is logged
    // ("Group not found.") and stays missing. The manager's Music and Default groups keep
    // pointing at the renamed groups.
    static IAudioGroup* SetID(IAudioGroup* group, std::string id);
};

}  // namespace dravent
