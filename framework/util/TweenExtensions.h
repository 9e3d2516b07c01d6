#pragma once
#include "engine/tween/Tween.h"

namespace dravent {

class TweenExtensions {
public:
    // Kills a playing tween (completing it first when asked) and says whether it did. An empty,
    // ended or paused tween is left alone.
    static bool KillIfPlaying(engine::Tween& tween, bool complete = false);
};

}  // namespace dravent
