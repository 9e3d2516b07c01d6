#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Places a camera transform every frame, in the late phase after the late tweens.
// - Follow: the camera stands at the follow target's position plus the follow offset (world
//   axes); on its own, follow keeps the camera's rotation.
// - Group framing: the camera looks at the centre of its group's bounds plus the tracked-object
//   offset, from as far away as it takes for the bounds to fill `groupFramingSize` of the view
//   (the distance follows from the field of view and the aspect). With a follow target too, the
//   camera looks from the follow position towards the group; without one, along its own forward.
class VirtualCamera : public Component {
    ENGINE_COMPONENT(VirtualCamera)
public:
    struct GroupMember {
        Ref<Transform> target;
        float radius = 0;   // the member's extent around its position
        float height = -1;  // its vertical half extent where that differs; the radius if < 0
        void Reflect(FieldVisitor& v);
        Vec3 Extents() const { return {radius, height < 0 ? radius : height, radius}; }
    };

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The transform written each frame; its own transform when none is set.
    Transform& Driven() const;
    void SetDriven(Transform* camera) { _driven = camera; }

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    const Vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vec3& offset);

    void AddGroupMember(Transform& target, float radius = 0, float height = -1);
    void RemoveGroupMember(const Transform& target);
    // The extent of every member on this target.
    void SetGroupMemberRadius(const Transform& target, float radius, float height = -1);
    void ClearGroup() { _group.clear(); }
    const std::vector<GroupMember>& Group() const { return _group; }
    const Vec3& TrackedObjectOffset() const { return _trackedObjectOffset; }
    void SetTrackedObjectOffset(const Vec3& offset);
    // The share of the view (0..1, up to 100 to overfill) that the group's bounds should fill.
    float GroupFramingSize() const { return _groupFramingSize; }
    void SetGroupFramingSize(float share);

    // Vertical field of view in degrees, (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Width over height of the view.
    float Aspect() const { return _aspect; }
    void SetAspect(float aspect);
    float MinimumDistance() const { return _minimumDistance; }
    float MaximumDistance() const { return _maximumDistance; }
    void SetDistanceLimits(float minimum, float maximum);

    // Computes and writes the driven transform's pose; called by the VirtualCameras module.
    void UpdateCamera();

private:
    void Warn(std::string_view what) const;
    bool CheckVector(const Vec3& v, std::string_view field) const;
    float CheckedRadius(float radius, const Transform* member) const;
    void CheckLoadedFields();

    static constexpr Vec3 kDefaultFollowOffset{0, 0, -10};
    static constexpr float kDefaultFramingSize = 0.8f;
    static constexpr float kDefaultFieldOfView = 60;
    static constexpr float kDefaultAspect = 9.0f / 16.0f;  // a phone held upright
    static constexpr float kDefaultMinimumDistance = 1;
    static constexpr float kDefaultMaximumDistance = 5000;

    Ref<Transform> _driven;
    Ref<Transform> _follow;
    Vec3 _followOffset = kDefaultFollowOffset;
    std::vector<GroupMember> _group;
    Vec3 _trackedObjectOffset{0};
    float _groupFramingSize = kDefaultFramingSize;
    float _fieldOfView = kDefaultFieldOfView;
    float _aspect = kDefaultAspect;
    float _minimumDistance = kDefaultMinimumDistance;
    float _maximumDistance = kDefaultMaximumDistance;
};

}  // namespace engine
