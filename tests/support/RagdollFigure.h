#pragma once
// A small jointed figure (about 0.6 high, the size of the game's people) built from a table of
// limbs: each limb is a scene object below its parent with a rigidbody, one collider and a joint
// to its parent. Shared by the joint tests and the ragdoll benchmark, which builds the same table
// in bare Bullet.
#include <array>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace enginetest {

enum class LimbShape { Box, Capsule, Sphere };

struct Limb {
    const char* name;
    int parent;           // index in the table, -1 for the root
    engine::Vec3 offset;  // the limb's origin (its joint) in the parent's space
    LimbShape shape;
    engine::Vec3 size;    // box size; capsule (radius, height, 0); sphere (radius, 0, 0)
    engine::Vec3 center;  // the collider's centre in the limb's space
    float mass;
    engine::JointType joint;
    engine::Vec3 axis;  // twist or hinge axis, limb space
    engine::JointLimits limits;
};

inline const std::array<Limb, 11>& FigureLimbs() {
    using engine::JointType;
    static const std::array<Limb, 11> limbs = {{
        {"Pelvis",
         -1,
         {0, 0.30f, 0},
         LimbShape::Box,
         {0.16f, 0.08f, 0.09f},
         {0, 0, 0},
         3,
         JointType::ConeTwist,
         {0, 1, 0},
         {}},
        {"Chest",
         0,
         {0, 0.04f, 0},
         LimbShape::Box,
         {0.17f, 0.14f, 0.09f},
         {0, 0.08f, 0},
         3,
         JointType::ConeTwist,
         {0, 1, 0},
         {25, 25, 20, 0, 0}},
        {"Head",
         1,
         {0, 0.17f, 0},
         LimbShape::Sphere,
         {0.055f, 0, 0},
         {0, 0.06f, 0},
         1,
         JointType::ConeTwist,
         {0, 1, 0},
         {35, 35, 30, 0, 0}},
        {"UpperArmL",
         1,
         {-0.105f, 0.13f, 0},
         LimbShape::Capsule,
         {0.025f, 0.12f, 0},
         {0, -0.06f, 0},
         0.5f,
         JointType::ConeTwist,
         {0, -1, 0},
         {80, 80, 30, 0, 0}},
        {"LowerArmL",
         3,
         {0, -0.12f, 0},
         LimbShape::Capsule,
         {0.022f, 0.11f, 0},
         {0, -0.055f, 0},
         0.4f,
         JointType::Hinge,
         {1, 0, 0},
         {0, 0, 0, -130, 0}},
        {"UpperArmR",
         1,
         {0.105f, 0.13f, 0},
         LimbShape::Capsule,
         {0.025f, 0.12f, 0},
         {0, -0.06f, 0},
         0.5f,
         JointType::ConeTwist,
         {0, -1, 0},
         {80, 80, 30, 0, 0}},
        {"LowerArmR",
         5,
         {0, -0.12f, 0},
         LimbShape::Capsule,
         {0.022f, 0.11f, 0},
         {0, -0.055f, 0},
         0.4f,
         JointType::Hinge,
         {1, 0, 0},
         {0, 0, 0, -130, 0}},
        {"UpperLegL",
         0,
         {-0.045f, -0.04f, 0},
         LimbShape::Capsule,
         {0.03f, 0.14f, 0},
         {0, -0.07f, 0},
         1,
         JointType::ConeTwist,
         {0, -1, 0},
         {60, 30, 15, 0, 0}},
        {"LowerLegL",
         7,
         {0, -0.14f, 0},
         LimbShape::Capsule,
         {0.027f, 0.13f, 0},
         {0, -0.065f, 0},
         0.8f,
         JointType::Hinge,
         {1, 0, 0},
         {0, 0, 0, 0, 130}},
        {"UpperLegR",
         0,
         {0.045f, -0.04f, 0},
         LimbShape::Capsule,
         {0.03f, 0.14f, 0},
         {0, -0.07f, 0},
         1,
         JointType::ConeTwist,
         {0, -1, 0},
         {60, 30, 15, 0, 0}},
        {"LowerLegR",
         9,
         {0, -0.14f, 0},
         LimbShape::Capsule,
         {0.027f, 0.13f, 0},
         {0, -0.065f, 0},
         0.8f,
         JointType::Hinge,
         {1, 0, 0},
         {0, 0, 0, 0, 130}},
    }};
    return limbs;
}

// The figure's limbs, root first, as nested scene objects under `parent` with the root at
// `position`.
inline std::vector<engine::SceneObject*> BuildFigure(engine::World& world,
                                                     const engine::Vec3& position,
                                                     engine::Transform* parent = nullptr) {
    std::vector<engine::SceneObject*> objects;
    for (const Limb& limb : FigureLimbs()) {
        engine::Transform* up =
            limb.parent < 0 ? parent : &objects[size_t(limb.parent)]->GetTransform();
        engine::SceneObject& o = world.CreateObject(limb.name, up);
        o.GetTransform().SetLocalPosition(limb.parent < 0 ? position : limb.offset);
        switch (limb.shape) {
            case LimbShape::Box: {
                auto& c = o.AddComponent<engine::BoxCollider>();
                c.SetSize(limb.size), c.SetCenter(limb.center);
                break;
            }
            case LimbShape::Capsule: {
                auto& c = o.AddComponent<engine::CapsuleCollider>();
                c.SetRadius(limb.size.x), c.SetHeight(limb.size.y), c.SetCenter(limb.center);
                break;
            }
            case LimbShape::Sphere: {
                auto& c = o.AddComponent<engine::SphereCollider>();
                c.SetRadius(limb.size.x), c.SetCenter(limb.center);
                break;
            }
        }
        o.AddComponent<engine::Rigidbody>().SetMass(limb.mass);
        if (limb.parent >= 0) {
            auto& joint = o.AddComponent<engine::Joint>();
            joint.SetType(limb.joint);
            joint.SetConnectedBody(objects[size_t(limb.parent)]->GetComponent<engine::Rigidbody>());
            joint.SetAxes(limb.axis, {1, 0, 0});
            if (limb.joint == engine::JointType::Hinge) joint.SetAxes(limb.axis, {0, -1, 0});
            joint.SetLimits(limb.limits);
        }
        objects.push_back(&o);
    }
    return objects;
}

}  // namespace enginetest
