/*
 * Checks keyframed curves and samples them at a given time. Prepare must succeed before rotations
 * are sampled, because it turns the Euler keys into the quaternions that SampleRotation reads. A
 * caller first maps its running time through LocalTime, then samples each curve; both samplers
 * rely on Segment to pick the key and the share of the way to the next.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Finite.h"

namespace engine {

void Keyframe::Reflect(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "value", value);
}

void BoneCurve::Reflect(FieldVisitor& v) {
    Field(v, "bone", bone);
    Field(v, "property", property);
    Field(v, "interpolation", interpolation);
    Field(v, "keys", keys);
}

// With keys at 0, 1 and 3, time 2 gives key 1 and share 0.5. Time 1.5 gives share 0.25, which
// Smooth turns into 0.25 * 0.25 * 2.5 = 0.156.
size_t BoneCurve::Segment(float time, float& share) const {
    share = 0;
    if (keys.size() < 2 || time <= keys.front().time) return 0;
    // The last key comes back with share 0, so the samplers return it as it is and never read a
    // key beyond it.
    if (time >= keys.back().time) return keys.size() - 1;
    // The search stops at the last key but one at the latest, so keys[i + 1] below always exists.
    size_t i = 0;
    while (i + 2 < keys.size() && keys[i + 1].time <= time) ++i;
    const float span = keys[i + 1].time - keys[i].time;
    share = span > 0 ? (time - keys[i].time) / span : 1;
    if (interpolation == Interpolation::Smooth) share = share * share * (3 - 2 * share);
    return i;
}

Vec3 BoneCurve::SampleVector(float time) const {
    if (keys.empty()) return Vec3(0);
    float share;
    const size_t i = Segment(time, share);
    if (i + 1 >= keys.size() || share <= 0) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * share;
}

Quat BoneCurve::SampleRotation(float time) const {
    // An empty list gives the identity rotation, even when the curve has keys that were not yet
    // converted.
    if (rotations.empty()) return Quat(1, 0, 0, 0);
    float share;
    // The index is found in keys but used on rotations, so the two lists must match one for one.
    const size_t i = Segment(time, share);
    if (i + 1 >= rotations.size() || share <= 0) return rotations[i];
    return Lerp(rotations[i], rotations[i + 1], share);  // keys lie close: nlerp is enough
}

void AnimationClip::Reflect(FieldVisitor& v) {
    Field(v, "length", _length);
    Field(v, "wrap", _wrap);
    Field(v, "curves", _curves);
}

// Stops at the first fault, so curves before the faulty one may already have their rotations
// rebuilt.
Result<void> AnimationClip::Prepare() {
    if (!std::isfinite(_length) || _length <= 0)
        return Result<void>::Fail(
            fmt::format("/length: must be a positive number of seconds, got {}", _length));
    for (size_t c = 0; c < _curves.size(); ++c) {
        BoneCurve& curve = _curves[c];
        if (curve.keys.empty())
            return Result<void>::Fail(fmt::format("/curves/{}/keys: a curve needs a key", c));
        for (size_t k = 0; k < curve.keys.size(); ++k) {
            const Keyframe& key = curve.keys[k];
            const std::string where = fmt::format("/curves/{}/keys/{}", c, k);
            if (!std::isfinite(key.time) || key.time < 0 || key.time > _length)
                return Result<void>::Fail(
                    fmt::format("{}/time: must lie within 0..{} (the clip's "
                                "length), got {}",
                                where, _length, key.time));
            // Equal times are refused too, which keeps every span that Segment divides by above
            // zero.
            if (k > 0 && key.time <= curve.keys[k - 1].time)
                return Result<void>::Fail(
                    fmt::format("{}/time: keys must come in rising time order, {} follows {}",
                                where, key.time, curve.keys[k - 1].time));
            if (!IsFinite(key.value))
                return Result<void>::Fail(where + "/value: must be finite");
        }
        // Cleared first so that a second Prepare replaces the rotations instead of appending to
        // them.
        curve.rotations.clear();
        if (curve.property == CurveProperty::Rotation)
            for (const Keyframe& key : curve.keys) curve.rotations.push_back(Euler(key.value));
    }
    return {};
}

// Needs the positive length that Prepare checks for. With length 2, time 5 is held at 2 when
// clamped and repeats to 1 when looping.
float AnimationClip::LocalTime(float time) const {
    if (_wrap == ClipWrap::Clamp) return std::clamp(time, 0.0f, _length);
    return Repeat(time, _length);
}

}  // namespace engine
