#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale of a scene object, and its place in the hierarchy. World values
// are derived from the parent chain on demand and cached.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    enum class Space { World, Self };

    void Reflect(FieldVisitor& v) override;
    // The reflected fields as they stand, without the invalidation Reflect does: for tree
    // copies, which invalidate the finished copy once.
    void CopyDataFrom(const Transform& from, const ObjectRemap& remap);

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    // World scale, ignoring rotation's skew.
    Vec3 LossyScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& up = vec3::Up);

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Keeps the world pose by default; the object moves to the parent's scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // A descendant by a "child/grandchild" path of names; nullptr when none.
    Transform* Find(std::string_view path) const;

    // Changes whenever this transform's world pose may have changed (its own or an ancestor's).
    uint32_t ChangeVersion() const { return _version; }

protected:
    // For subclasses that derive more state from the pose (rect layouts).
    virtual void OnTransformChanged() {}
    // The object became active or inactive in the hierarchy.
    virtual void OnActiveChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;
    void Invalidate();
    void UpdateWorld() const;
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint32_t _version = 1;
    mutable bool _worldDirty = true;
    mutable Mat4 _localToWorld{1};
    mutable Quat _worldRotation{1, 0, 0, 0};
};

}  // namespace engine
