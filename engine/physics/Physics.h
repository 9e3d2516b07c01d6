#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class ComponentRegistry;
class Rigidbody;
class Transform;

// Every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct PhysicsHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// The scene's physics: owns the PhysicsWorld, keeps a body for every Rigidbody (with the
// colliders below it that no nearer Rigidbody claims) and for every collider that no Rigidbody
// claims (a static body), steps it at each fixed step, and raises the contact hooks.
//
// Per fixed step: bodies follow transforms that changed since the last step (a teleport), the
// world steps, dynamic bodies write their pose back to their transforms, then every component
// of both objects of a touching pair gets OnContactBegin or OnContactStay. Queries first bring
// the bodies up to date with the transforms, so they see this frame's moves. Bad query values
// are logged and find nothing.
class Physics final : public WorldModule {
public:
    explicit Physics(World& world);
    ~Physics() override;

    void OnFixedStep(float dt) override;

    PhysicsWorld& Bodies() { return _bodies; }
    const PhysicsWorld& Bodies() const { return _bodies; }
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return _bodies.LayersCollide(a, b); }
    Vec3 Gravity() const { return _bodies.Gravity(); }
    void SetGravity(const Vec3& gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    bool Raycast(const Ray& ray, PhysicsHit& hit, float maxDistance = INFINITY,
                 uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Nearest first.
    size_t RaycastAll(const Ray& ray, std::vector<PhysicsHit>& hits, float maxDistance = INFINITY,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider touching the box.
    size_t OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                      std::vector<Collider*>& colliders, uint32_t layerMask = 0xffffffffu,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Bodies take up the poses their transforms have now.
    void SyncTransforms();

    // Called by the components as they come and go or change.
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    // The body of a rigidbody or collider; null while it has none.
    BodyHandle HandleOf(const Rigidbody& body) const;
    BodyHandle HandleOf(const Collider& collider) const;
    Rigidbody* RigidbodyOf(const Collider& collider) const;
    // The rigidbody's transform was just written to match its body.
    void TransformWritten(const Rigidbody& body);
    // The rigidbody's body was moved; its transform follows after the next step.
    void BodyMoved(const Rigidbody& body);

private:
    struct Entry;

    Entry* EntryOf(uint64_t userId) const;
    Entry& NewEntry(Rigidbody* rigidbody, Transform& transform);
    void DeleteEntry(Entry& entry);
    void Rebuild(Entry& entry);
    // A body for the entry's colliders in `_descs`, logging what is wrong with them.
    void CreateBodyFor(Entry& entry);
    // Leaves out of `_descs` the colliders that cannot make a shape, logging each.
    void DropFaultyColliders(Entry& entry);
    // After a new shape: trigger state and pose as the colliders and transform say.
    void FinishReshape(Entry& entry);
    bool AllTriggers(const Entry& entry) const;
    void Detach(Collider& collider);
    void Place(Collider& collider);
    Rigidbody* ClaimingRigidbody(const Collider& collider) const;
    void ApplySettings(Entry& entry);
    void SyncEntry(Entry& entry);
    void WriteBack();
    void RaiseContacts();
    void Deliver(Entry& self, Entry& other, const ContactPair& pair, bool selfIsA);
    QueryTriggers Triggers(QueryTriggers triggers) const;
    PhysicsHit ToHit(const RaycastHit& hit) const;

    PhysicsWorld _bodies;
    bool _queriesHitTriggers = true;
    std::vector<std::unique_ptr<Entry>> _entries;  // by userId - 1; holes are reused
    std::vector<uint32_t> _freeEntries;
    // Scratch, reused every step.
    std::vector<Entry*> _written;
    std::vector<engine::ContactPoint> _points;
    std::vector<Ref<Component>> _receivers;
    std::vector<RaycastHit> _rayHits;
    std::vector<OverlapHit> _overlapHits;
    std::vector<ColliderDesc> _descs;
    std::vector<Collider*> _collidersBelow;
};

// Lets scene files name the physics components.
void RegisterPhysicsComponents(World& world);

}  // namespace engine
