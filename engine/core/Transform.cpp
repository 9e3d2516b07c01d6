/*
 * Stores each transform's local pose and derives its world pose through the parent chain. Setters
 * convert world input through the parent where needed, write the local fields and call Invalidate,
 * which marks the whole subtree stale. Reads of world position, rotation and matrix go through
 * UpdateWorld, which rebuilds the cache on the first read after a change. The rest edits the tree:
 * a transform sits in its parent's child list or, without a parent, in its scene's root list, and
 * SetParent moves it by detaching, changing scene if needed and attaching again.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::Reflect(FieldVisitor& v) {
    Field(v, "localPosition", _localPosition);
    Field(v, "localRotation", _localRotation);
    Field(v, "localScale", _localScale);
    // A copy or a load sets the fields directly: the cached world pose is stale now.
    Invalidate();
}

// Leaves the rotation as given and the cached world pose stale, so the caller must invalidate the
// tree afterwards, as World::CopyTree does.
void Transform::CopyDataFrom(const Transform& from, const ObjectRemap&) {
    _localPosition = from._localPosition;
    _localRotation = from._localRotation;
    _localScale = from._localScale;
}

// Walks the whole subtree even where it is already dirty, since ChangeVersion must move and
// OnTransformChanged must run for every descendant on each change. A parent's hook runs before its
// children are marked.
void Transform::Invalidate() {
    _worldDirty = true;
    // The counter skips 0 when it wraps: 4294967295 is followed by 1, so no transform ever reports
    // version 0.
    if (++_version == 0) _version = 1;
    OnTransformChanged();
    for (Transform* child : _children) child->Invalidate();
}

// Reading the parent's matrix first brings the parent's own cache up to date, so one read at the
// bottom refreshes the stale ancestors from the top down.
void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    const Mat4 local = TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        // Kept apart from the matrix, whose axes also carry scale. Normalizing keeps rounding
        // errors from building up along a deep chain.
        _worldRotation = Normalize(_parent->Rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = Normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    Invalidate();
}
Vec3 Transform::LocalEulerAngles() const {
    return engine::EulerAngles(_localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(Euler(degrees));
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    _localPosition = p;
    _localRotation = Normalize(q);
    Invalidate();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return Vec3(_localToWorld[3]);
}
void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
Quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
// Solves parent * local = q for the local rotation. The inverse must stand on the left, because
// quaternion products do not commute.
void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(_parent ? Inverse(_parent->Rotation()) * q : q);
}
Vec3 Transform::EulerAngles() const {
    return engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(Euler(degrees));
}
// Invalidates once for both parts, where SetPosition followed by SetRotation would walk the
// subtree twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = Normalize(Inverse(_parent->Rotation()) * q);
    } else {
        _localPosition = p;
        _localRotation = Normalize(q);
    }
    Invalidate();
}
// Multiplies the local scales up the chain, axis by axis and uncached: (3, 1, 1) under a parent of
// (2, 1, 1) gives (6, 1, 1).
Vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vec3 Transform::Right() const {
    return Rotation() * vec3::Right;
}
Vec3 Transform::Up() const {
    return Rotation() * vec3::Up;
}
Vec3 Transform::Forward() const {
    return Rotation() * vec3::Forward;
}

const Mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}
Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}
Vec3 Transform::TransformPoint(const Vec3& p) const {
    return MultiplyPoint3x4(LocalToWorldMatrix(), p);
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return MultiplyPoint3x4(WorldToLocalMatrix(), p);
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return Inverse(Rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return MultiplyVector(LocalToWorldMatrix(), v);
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return MultiplyVector(WorldToLocalMatrix(), v);
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat turn = Euler(eulerDegrees);
    // A turn on the right of the product acts about the transform's own axes, one on the left
    // about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat turn = AngleAxis(degrees, axis);
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}
void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 forward = worldPoint - Position();
    // A squared length below 1e-12 is a distance below 1e-6, too short to give a direction, so the
    // rotation stays as it is.
    if (SqrMagnitude(forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, up));
}

// Hierarchy.

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? _children[static_cast<size_t>(index)] : nullptr;
}

int Transform::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : Owner().GetScene().Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

// The index counts in the list without this transform: moving A to 1 in A, B, C gives B, A, C. A
// negative or too large index means last. Order does not affect the pose, so nothing is
// invalidated and only the hook runs.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : Owner().GetScene()._roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    if (index < 0 || index > static_cast<int>(siblings.size()))
        index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
    OnTransformChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Matches one name per level and backtracks: for "arm/hand", a first "arm" without a "hand" is
// passed over and the next "arm" is tried.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->Owner().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else {
        Owner().GetScene().RemoveRoot(*this);
    }
}

// Expects a detached transform, or it would end up listed twice. Pose and active state are left to
// the caller.
void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    if (parent) {
        auto& siblings = parent->_children;
        if (index < 0 || index > static_cast<int>(siblings.size()))
            index = static_cast<int>(siblings.size());
        siblings.insert(siblings.begin() + index, this);
    } else {
        Owner().GetScene().AddRoot(*this, index);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    assert((!parent || !parent->IsChildOf(*this)) &&
           "a transform cannot become its own descendant");
    // Still guards where asserts are compiled out: a cycle would make Root and Invalidate run
    // without end.
    if (parent && parent->IsChildOf(*this)) return;

    // Read before detaching, while the old parent chain still gives the world pose.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 lossy = LossyScale();

    DetachFromParent();
    SceneObject& owner = Owner();
    // The object follows its new parent into that parent's scene.
    if (parent && &parent->Owner().GetScene() != &owner.GetScene()) {
        Scene::MoveTree(owner, parent->Owner().GetScene());
    }
    AttachTo(parent, -1);

    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(position);
            _localRotation = Normalize(Inverse(parent->Rotation()) * rotation);
            const Vec3 parentScale = parent->LossyScale();
            // Divides the parent's scale out per axis: a world scale of 6 under a parent scale of
            // 2 becomes 3. An axis the parent has flattened to 0 cannot be divided out and gets 0.
            _localScale = Vec3(parentScale.x != 0 ? lossy.x / parentScale.x : 0,
                               parentScale.y != 0 ? lossy.y / parentScale.y : 0,
                               parentScale.z != 0 ? lossy.z / parentScale.z : 0);
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = lossy;
        }
    }
    // Needed even when the local values were kept, since a new parent alone changes the world
    // pose.
    Invalidate();
    owner.RefreshActive();
}

}  // namespace engine
