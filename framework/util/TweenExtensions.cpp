/*
 * Stops a tween only while it is playing and reports that.
 */
#include "framework/util/TweenExtensions.h"

namespace dravent {

bool TweenExtensions::KillIfPlaying(engine::Tween& tween, bool complete) {
    if (!tween.IsPlaying()) return false;
    tween.Kill(complete);
    return true;
}

}  // namespace dravent
