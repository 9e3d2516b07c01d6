#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyHandle.h"
#include "engine/physics/ContactPair.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/QueryHits.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btPersistentManifold;
class btTransform;
class btVector3;

namespace engine {

class ConvexHullCache;
class JointTable;

// A rigid-body world on Bullet. Bodies are named by handles; a handle to a destroyed body is a
// safe no-op everywhere (getters then return zeros). Positions and rotations are those of the
// body's object, not of its centre of mass. Angular velocities are in degrees per second.
//
// Switching a body kinematic or dynamic keeps its pose and zeroes its velocities: a body that
// becomes dynamic starts from rest.
class PhysicsWorld {
public:
    using ContactCallback = std::function<void(const ContactPair&)>;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Bodies
    Result<BodyHandle> CreateBody(const BodyDesc& desc);
    // The same with these colliders in place of the description's own.
    Result<BodyHandle> CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders);
    // Takes effect at once, also from inside a contact callback; bodies resting on it wake.
    void DestroyBody(BodyHandle body);
    bool IsAlive(BodyHandle body) const;
    size_t BodyCount() const { return _bodyCount; }

    BodyType Type(BodyHandle body) const;
    bool IsKinematic(BodyHandle body) const { return Type(body) == BodyType::Kinematic; }
    void SetKinematic(BodyHandle body, bool kinematic);
    float Mass(BodyHandle body) const;
    Result<void> SetMass(BodyHandle body, float mass);
    // Replaces the colliders and scale, keeping the object's pose and the velocities.
    Result<void> SetShape(BodyHandle body, std::span<const ColliderDesc> colliders,
                          const Vec3& scale);
    // Whether the colliders make a shape at this scale, with the reason when not; no body
    // changes.
    Result<void> CheckShape(std::span<const ColliderDesc> colliders, const Vec3& scale);

    Vec3 Position(BodyHandle body) const;
    Quat Rotation(BodyHandle body) const;
    // The pose last given to a body kept out of Bullet's world (an animated person's bone),
    // when it still waits to be taken up (see SetPose).
    bool WaitingPose(BodyHandle body, Vec3& position, Quat& rotation) const;
    // A teleport: no velocity comes of it, nothing is pushed on the way. A body out of Bullet's
    // world takes the pose when it is next used (read, changed, queried or added to the world),
    // in the state the poses given since would have left it.
    Result<void> SetPose(BodyHandle body, const Vec3& position, const Quat& rotation);
    // A kinematic body reaches the pose during the next step, pushing what it meets; other
    // bodies teleport as with SetPose.
    Result<void> MovePose(BodyHandle body, const Vec3& position, const Quat& rotation);
    Vec3 LinearVelocity(BodyHandle body) const;
    Vec3 AngularVelocity(BodyHandle body) const;
    // Only dynamic bodies take velocities; frozen axes stay at zero.
    Result<void> SetLinearVelocity(BodyHandle body, const Vec3& velocity);
    Result<void> SetAngularVelocity(BodyHandle body, const Vec3& degreesPerSecond);
    Vec3 WorldCenterOfMass(BodyHandle body) const;

    uint32_t Constraints(BodyHandle body) const;
    void SetConstraints(BodyHandle body, uint32_t constraints);  // kConstraintNone clears all
    bool IsCollisionEnabled(BodyHandle body) const;
    // A body without collision passes through everything but is still found by queries.
    void SetCollisionEnabled(BodyHandle body, bool enabled);
    bool IsContinuous(BodyHandle body) const;
    void SetContinuous(BodyHandle body, bool continuous);
    bool IsTrigger(BodyHandle body) const;
    void SetTrigger(BodyHandle body, bool trigger);
    int Layer(BodyHandle body) const;
    Result<void> SetLayer(BodyHandle body, int layer);
    uint64_t UserId(BodyHandle body) const;
    void SetUserId(BodyHandle body, uint64_t userId);

    // A dynamic body falls asleep once it has stayed below both speeds for a while, or has
    // only jittered about its place (a few times those speeds, no drift); a kinematic one a
    // step after it was last moved. Bodies resting on a moved body, or on one
    // whose shape or type changes or that goes, wake; setting the pose or shape a body has
    // already changes nothing and wakes nobody.
    Result<void> SetSleepThresholds(BodyHandle body, float linearSpeed, float angularDegrees);
    bool IsSleeping(BodyHandle body) const;
    void WakeUp(BodyHandle body);

    // --- Joints (PhysicsWorldJoints.cpp). A joint goes with either of its bodies.
    Result<JointHandle> CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointHandle joint);
    bool IsAlive(JointHandle joint) const;
    size_t JointCount() const;

    // --- Layers
    Result<void> SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // --- Simulation
    Vec3 Gravity() const { return _settings.gravity; }
    Result<void> SetGravity(const Vec3& gravity);
    // Advances exactly one step of fixedDt, then reports every touching pair: to the callback
    // if one is set, and in Contacts() until the next step. The callback may destroy bodies
    // and change any of their settings; pairs with a body destroyed meanwhile are skipped.
    // It must not step the world.
    Result<void> Step(float fixedDt);
    void SetContactCallback(ContactCallback callback);
    std::span<const ContactPair> Contacts() const { return _contacts.Pairs(); }

    // --- Queries. A maxDistance of infinity casts as far as the world goes.
    Result<std::optional<RaycastHit>> Raycast(
        const Ray& ray, float maxDistance, uint32_t layerMask = 0xffffffffu,
        QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Fills hits, nearest first; returns how many.
    Result<size_t> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                              QueryTriggers triggers, std::vector<RaycastHit>& hits) const;
    // Every collider that touches or overlaps the box; fills hits, returns how many.
    Result<size_t> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                              uint32_t layerMask, QueryTriggers triggers,
                              std::vector<OverlapHit>& hits) const;

private:
    struct Body;
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<Body> body;
    };

    // The body with any pose waiting for it taken up; FindAsIs leaves the pose waiting, for
    // what reads no pose.
    Body* Find(BodyHandle handle) const;
    Body* FindAsIs(BodyHandle handle) const;
    void ApplyPose(Body& body, const Vec3& position, const Quat& rotation);
    void TakeUpPoses(Body& body) const;
    static bool InEnabledJoint(const Body& body);
    // After a type change: the bodies its joints now hold to take up their waiting poses.
    void TakeUpJointPartners(const Body& body);
    // Bullet's body and where its centre of mass sits in the object's frame; null when dead.
    btRigidBody* RigidOf(BodyHandle handle, btTransform& centerOfMass) const;
    void Insert(Body& body);
    void Remove(Body& body);
    void ApplyType(Body& body);
    void ApplyConstraints(Body& body);
    void ApplyCcd(Body& body);
    void WakeTouching(const Body& body);
    // A kinematic body was moved: awake for this step and the next.
    void Stir(Body& body);
    void SetRestSpeeds(Body& body, float linear, float angular);
    // After a step: a dynamic body that moved off the place its rest began rests anew.
    void JudgeRest(float fixedDt);
    // A sleeping dynamic body is held as a fixed support, so that waking one body does not wake
    // every body it rests against; it is released when woken, pushed hard, or touched by a
    // moving kinematic body.
    void HoldSleepers();
    void Release(Body& body);
    void ReleaseWoken();
    // Releases the held bodies that a moving body is about to strike (before a step) or is
    // pressed into (after it), and the held bodies touching those.
    void WakeStruck(bool stepped);
    // Whether the manifold has points between a held body and one that is not; which is which.
    bool HeldAgainst(const btPersistentManifold& m, Body*& held, Body*& other) const;
    // After a step: kinematic bodies nobody moved since the last one go to sleep.
    void SettleKinematics();
    bool RescaleInPlace(Body& body, std::span<const ColliderDesc> colliders, const Vec3& scale);
    bool QueriesHit(QueryTriggers triggers) const;
    // Queries over the bodies kept out of Bullet's world (PhysicsWorld.cpp).
    template <class Filter, class Visit>
    void ForEachOutside(const Filter& filter, Visit&& visit) const;
    template <class Callback>
    void RayTestOutside(const btVector3& from, const btVector3& to, Callback& callback) const;
    Result<void> CheckRay(const Ray& ray, float maxDistance) const;

    PhysicsSettings _settings;
    LayerMatrix _layers;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<JointTable> _joints;

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    size_t _bodyCount = 0;
    std::vector<BodyHandle> _stirred;  // awake kinematic bodies
    std::vector<Body*> _released;      // scratch of WakeStruck
    ContactTracker _contacts;
    std::unique_ptr<ConvexHullCache> _hulls;  // behind a pointer: Bullet stays out of this header
    ContactCallback _callback;
    bool _delivering = false;
};

}  // namespace engine
