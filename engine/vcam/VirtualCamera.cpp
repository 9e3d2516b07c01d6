/*
 * Works out each frame where a camera transform stands and which way it looks, from a follow
 * target, a group of framed members, or both. Setters refuse bad numbers with a warning, and
 * OnEnable sends the loaded fields through the same checks before it registers the camera with the
 * VirtualCameras module, whose late update calls UpdateCamera. UpdateCamera does not check again:
 * it counts on finite offsets, a field of view inside (0, 180) and a positive aspect and framing
 * size, since it divides by values derived from them.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/vcam/VirtualCameras.h"

namespace engine {

namespace {

// The warning in SetGroupFramingSize spells this limit out as "(0, 100]", so change the two
// together.
constexpr float kMaximumFramingSize = 100;

}  // namespace

void VirtualCamera::GroupMember::Reflect(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "radius", radius);
    Field(v, "height", height);
}

void VirtualCamera::Reflect(FieldVisitor& v) {
    Field(v, "driven", _driven);
    Field(v, "follow", _follow);
    Field(v, "followOffset", _followOffset);
    Field(v, "group", _group);
    Field(v, "trackedObjectOffset", _trackedObjectOffset);
    Field(v, "groupFramingSize", _groupFramingSize);
    Field(v, "fieldOfView", _fieldOfView);
    Field(v, "aspect", _aspect);
    Field(v, "minimumDistance", _minimumDistance);
    Field(v, "maximumDistance", _maximumDistance);
}

void VirtualCamera::OnEnable() {
    // Runs before Add so that the first UpdateCamera already sees checked values.
    CheckLoadedFields();
    GetWorld().Module<VirtualCameras>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* cameras = GetWorld().FindModule<VirtualCameras>()) cameras->Remove(*this);
}

Transform& VirtualCamera::Driven() const {
    Transform* driven = _driven.Get();
    return driven ? *driven : GetTransform();
}

void VirtualCamera::Warn(std::string_view what) const {
    std::string text = "VirtualCamera on '" + Owner().Name() + "': " + std::string(what);
    // An object outside a world has no log to write to, so the warning goes to stderr instead.
    if (World* world = Owner().FindWorld())
        world->Log().Warning(std::move(text));
    else
        std::fprintf(stderr, "warning: %s\n", text.c_str());
}

bool VirtualCamera::CheckVector(const Vec3& v, std::string_view field) const {
    if (!glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v))) return true;
    Warn(std::string(field) + " is not a finite vector; keeping the previous value");
    return false;
}

void VirtualCamera::SetFollowOffset(const Vec3& offset) {
    if (CheckVector(offset, "follow offset")) _followOffset = offset;
}

void VirtualCamera::SetTrackedObjectOffset(const Vec3& offset) {
    if (CheckVector(offset, "tracked-object offset")) _trackedObjectOffset = offset;
}

// Unlike the camera's own setters, a bad value becomes 0 here rather than leaving the old one in
// place. `member` only names the culprit in the warning and may be null.
float VirtualCamera::CheckedRadius(float radius, const Transform* member) const {
    if (std::isfinite(radius) && radius >= 0) return radius;
    const std::string name = member ? "'" + member->Owner().Name() + "'" : "(none)";
    Warn("group member " + name + " has radius " + std::to_string(radius) + "; using 0");
    return 0;
}

void VirtualCamera::AddGroupMember(Transform& target, float radius, float height) {
    // Negative heights, minus infinity included, are stored as the -1 that means "use the radius".
    // NaN is not below 0, so it reaches CheckedRadius and becomes 0. Adding a target twice gives
    // two entries, and RemoveGroupMember erases both.
    _group.push_back({Ref<Transform>(&target), CheckedRadius(radius, &target),
                      height < 0 ? -1 : CheckedRadius(height, &target)});
}

void VirtualCamera::RemoveGroupMember(const Transform& target) {
    std::erase_if(_group, [&](const GroupMember& m) { return m.target == &target; });
}

void VirtualCamera::SetGroupMemberRadius(const Transform& target, float radius, float height) {
    for (GroupMember& m : _group) {
        if (m.target != &target) continue;
        m.radius = CheckedRadius(radius, &target);
        m.height = height < 0 ? -1 : CheckedRadius(height, &target);
    }
}

void VirtualCamera::SetGroupFramingSize(float share) {
    if (std::isfinite(share) && share > 0 && share <= kMaximumFramingSize) {
        _groupFramingSize = share;
        return;
    }
    Warn("group framing size " + std::to_string(share) + " is outside (0, 100]; keeping " +
         std::to_string(_groupFramingSize));
}

void VirtualCamera::SetFieldOfView(float degrees) {
    // Both ends are excluded because UpdateCamera divides by the tangent of half this angle: it is
    // 0 at 0 degrees and has no usable value at 180.
    if (std::isfinite(degrees) && degrees > 0 && degrees < 180) {
        _fieldOfView = degrees;
        return;
    }
    Warn("field of view " + std::to_string(degrees) + " is outside (0, 180); keeping " +
         std::to_string(_fieldOfView));
}

void VirtualCamera::SetAspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0) {
        _aspect = aspect;
        return;
    }
    Warn("aspect " + std::to_string(aspect) + " is not positive; keeping " +
         std::to_string(_aspect));
}

void VirtualCamera::SetDistanceLimits(float minimum, float maximum) {
    // The pair is taken whole or not at all, so the minimum can't pass the maximum that Clamp
    // gets. Equal limits are allowed and pin the distance.
    if (std::isfinite(minimum) && std::isfinite(maximum) && minimum >= 0 && minimum <= maximum) {
        _minimumDistance = minimum;
        _maximumDistance = maximum;
        return;
    }
    Warn("distance limits " + std::to_string(minimum) + ".." + std::to_string(maximum) +
         " are not an increasing pair of non-negative numbers; keeping " +
         std::to_string(_minimumDistance) + ".." + std::to_string(_maximumDistance));
}

// Scene files set the fields directly: put each one through its setter's check, falling back to
// the default when the loaded value is bad.
void VirtualCamera::CheckLoadedFields() {
    // The default goes in first, so a setter that refuses the loaded value leaves the default
    // standing. A loaded field of view of 200 becomes 60, SetFieldOfView(200) warns and returns,
    // and 60 stays.
    auto check = [this](auto& field, const auto& fallback, auto setter) {
        const auto loaded = field;
        field = fallback;
        (this->*setter)(loaded);
    };
    check(_followOffset, kDefaultFollowOffset, &VirtualCamera::SetFollowOffset);
    check(_trackedObjectOffset, vec3::Zero, &VirtualCamera::SetTrackedObjectOffset);
    check(_groupFramingSize, kDefaultFramingSize, &VirtualCamera::SetGroupFramingSize);
    check(_fieldOfView, kDefaultFieldOfView, &VirtualCamera::SetFieldOfView);
    check(_aspect, kDefaultAspect, &VirtualCamera::SetAspect);
    // The limits are only valid as a pair, so both are copied before either is reset. A loaded
    // 10..5 is refused and ends as 1..5000.
    const float minimum = _minimumDistance, maximum = _maximumDistance;
    _minimumDistance = kDefaultMinimumDistance;
    _maximumDistance = kDefaultMaximumDistance;
    SetDistanceLimits(minimum, maximum);
    for (GroupMember& member : _group) {
        member.radius = CheckedRadius(member.radius, member.target.Get());
        // A finite negative height is left alone as the mark for "use the radius"; NaN and both
        // infinities are replaced by 0.
        if (member.height >= 0 || !std::isfinite(member.height))
            member.height = CheckedRadius(member.height, member.target.Get());
    }
}

void VirtualCamera::UpdateCamera() {
    // Members whose target is gone must leave first: the code below dereferences each target
    // without a test.
    std::erase_if(_group, [](const GroupMember& m) { return !m.target; });
    const Transform* follow = _follow.Get();
    if (!follow && _group.empty()) return;

    Transform& camera = Driven();
    Vec3 position = follow ? follow->Position() + _followOffset : camera.Position();
    Quat rotation = camera.Rotation();
    if (!_group.empty()) {
        // Starts from a point at the first member; an empty box at the origin would pull the
        // world's origin into the framing.
        Bounds bounds(_group.front().target->Position(), vec3::Zero);
        for (const GroupMember& m : _group) {
            const Vec3 p = m.target->Position();
            // Bounds takes full sizes while Extents gives half sizes, hence the factor 2. Members
            // of radius 1 at x = 0 and x = 4 span -1 to 5: centre 2, half size 3.
            bounds.Encapsulate(Bounds(p, 2.0f * m.Extents()));
        }
        const Vec3 aim = bounds.center + _trackedObjectOffset;
        Vec3 forward = follow ? aim - position : camera.Forward();
        // When the aim falls on the camera's position (closer than about 1e-6 units) there is no
        // direction to normalise, so the present one is kept.
        if (SqrMagnitude(forward) < 1e-12f) forward = camera.Forward();
        forward = Normalized(forward);
        rotation = LookRotation(forward, vec3::Up);

        // The bounds' half sizes across and along the view: their corners in camera axes.
        const Quat toView = Inverse(rotation);
        Vec3 half{0};
        // The low three bits of `corner` choose the signs: 5 is binary 101, giving +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 e = bounds.extents;
            const Vec3 offset{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                              corner & 4 ? e.z : -e.z};
            const Vec3 v = toView * offset;
            half = glm::max(half, glm::abs(v));
        }
        const float tanVertical = std::tan(_fieldOfView * 0.5f * kDeg2Rad);
        const float tanHorizontal = tanVertical * _aspect;
        // Each term is the distance at which that half size fills its share of the view; the
        // larger one makes both fit. half.z is added so that the bounds' near side fits, not just
        // the centre plane. With 60 degrees, aspect 9/16, share 0.8 and half sizes of 2, height
        // needs 4.33 and width 7.70, so the distance is 9.70.
        const float distance = std::max(half.y / (tanVertical * _groupFramingSize),
                                        half.x / (tanHorizontal * _groupFramingSize)) +
                               half.z;
        // This replaces the follow position: with a group, the follow target only sets the line of
        // sight, and the camera slides along it to the framing distance. Where a limit applies,
        // the framing share gives way.
        position = aim - forward * Clamp(distance, _minimumDistance, _maximumDistance);
    }
    camera.SetPositionAndRotation(position, rotation);
}

}  // namespace engine
