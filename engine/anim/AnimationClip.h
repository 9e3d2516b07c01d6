#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

enum class ClipWrap { Loop, Clamp };
enum class CurveProperty { Position, Rotation, Scale };
// Smooth eases in and out of every key (flat tangents); linear runs straight between them.
enum class Interpolation { Linear, Smooth };

// One key of a curve: a local position or scale, or a local rotation as Euler angles in degrees.
struct Keyframe {
    float time = 0;
    Vec3 value{0};
    void Reflect(FieldVisitor& v);
};

// The keys of one property of one bone. `bone` is the bone's path below the animated object
// ("Hips/Spine/Head"); an empty path is the animated object itself.
struct BoneCurve {
    std::string bone;
    CurveProperty property = CurveProperty::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;
    std::vector<Quat> rotations;  // the keys as rotations; filled by Prepare

    void Reflect(FieldVisitor& v);
    // At a time on the clip's own clock, clamped to the first and last key.
    Vec3 SampleVector(float time) const;
    Quat SampleRotation(float time) const;

private:
    // The key at or before `time` and the share of the way to the next one.
    size_t Segment(float time, float& share) const;
};

// Keyframed local poses of a skeleton's bones, loaded from a ".anim.json" file.
class AnimationClip final : public Object {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : Object(std::move(name)) {}

    void Reflect(FieldVisitor& v);
    // Checks the keys and readies the curves for sampling; the fault names its JSON pointer.
    Result<void> Prepare();

    float Length() const { return _length; }
    ClipWrap Wrap() const { return _wrap; }
    const std::vector<BoneCurve>& Curves() const { return _curves; }
    // A time since the clip started as a time on its own clock: repeating or held at the end.
    float LocalTime(float time) const;

    void SetLength(float length) { _length = length; }
    void SetWrap(ClipWrap wrap) { _wrap = wrap; }
    void AddCurve(BoneCurve curve) { _curves.push_back(std::move(curve)); }

private:
    float _length = 1;
    ClipWrap _wrap = ClipWrap::Loop;
    std::vector<BoneCurve> _curves;
};

}  // namespace engine

ENGINE_ENUM(engine::ClipWrap, (Loop, 0), (Clamp, 1))
ENGINE_ENUM(engine::CurveProperty, (Position, 0), (Rotation, 1), (Scale, 2))
ENGINE_ENUM(engine::Interpolation, (Linear, 0), (Smooth, 1))
