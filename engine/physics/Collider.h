#pragma once
#include "engine/core/Component.h"
#include "engine/physics/ColliderDesc.h"

namespace engine {

class Physics;
class Rigidbody;

// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its object or
// above it; with none, it is a static body of its own.
class Collider : public Component {
public:
    void Reflect(FieldVisitor& v) override;
    // The reflected fields, for a subclass's own copy.
    void CopyDataFrom(const Collider& from, const ObjectRemap& remap);

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    Rigidbody* AttachedRigidbody() const;

    // The shape in this object's own frame, scale not applied.
    virtual void Describe(ColliderDesc& desc) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A subclass calls this when a shape field changes.
    void ShapeChanged();

private:
    friend class Physics;
    bool _isTrigger = false;
    Vec3 _center{0};
    int _entry = -1;  // the Physics entry this collider is part of
};

}  // namespace engine
