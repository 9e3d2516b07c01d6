/*
 * Ties scene objects to bodies through a table of entries, each with a root transform, its
 * colliders and at most one body. Components and entries find each other through the component's
 * _entry index, where -1 means none, and bodies lead back through a userId of index + 1. Adding,
 * removing or changing a component alters an entry's parts and ends in Rebuild, which makes,
 * reshapes or destroys the body. Transform change versions tell SyncEntry what moved since it last
 * looked, so code here that writes a pose to a transform must record the new versions too. Entries
 * are held by pointer, so references to them survive growth of the table.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BodyShape.h"
#include "engine/physics/internal/BulletPool.h"

namespace engine {

namespace {

// Built from the leaf upwards: "Door", then "House/Door", then "Level/House/Door".
std::string PathOf(const Transform& transform) {
    std::string path = transform.Owner().Name();
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

std::string Describe(const Component& component) {
    return std::string(component.Type().name) + " on '" + PathOf(component.GetTransform()) + "'";
}

// Each axis must differ by less than 1e-5. This absolute tolerance serves scales as well as
// positions.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}
// A quaternion and its negation are the same rotation, hence the absolute value. Both must be of
// unit length; the limit then allows a few hundredths of a degree.
bool Near(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-7f;
}

// Where a collider's object sits in the body object's unscaled local frame. Done by hand rather
// than through the inverse matrix, which a body scaled to nothing (growing into view) lacks.
void RelativePose(const Transform& root, const Transform& t, Vec3& position, Quat& rotation,
                  Vec3& scale) {
    // The offset is turned into the root's frame first and divided by the root's scale after. With
    // an unrotated root at x = 10 of scale 2 and a collider at x = 14 of scale 6, the offset 4
    // gives position 2, and the scale is 3.
    const Vec3 rootScale = root.LossyScale();
    const Quat inverse = Inverse(root.Rotation());
    const Vec3 offset = inverse * (t.Position() - root.Position());
    const Vec3 s = t.LossyScale();
    for (int i = 0; i < 3; ++i) {
        const bool flat = std::abs(rootScale[i]) < 1e-8f;
        position[i] = flat ? 0 : offset[i] / rootScale[i];
        scale[i] = flat ? 1 : s[i] / rootScale[i];
    }
    rotation = Normalize(inverse * t.Rotation());
}

// Number of ancestors, 0 for a transform without a parent. WriteBack sorts by it.
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

}  // namespace

// One body: a rigidbody's, or a lone collider's static one.
struct Physics::Entry {
    BT_DECLARE_ALIGNED_ALLOCATOR();  // from the physics pool, as its body
    // A collider of the body, and its pose relative to the body's object when it was built.
    struct Part {
        // Not owned: Detach must take the part out before the collider goes.
        Collider* collider;
        // The transform's ChangeVersion when last looked at. The pose below can be older, as
        // SyncEntry updates the version without it.
        uint32_t version = 0;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };

    // Slot in _entries, also stored as _entry in the rigidbody and in each collider of the parts.
    uint32_t index = 0;
    BodyHandle handle;  // null while no collider makes a valid shape
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::vector<Part, internal::PoolAllocator<Part>> parts;
    // The part of each collider the body was built from.
    std::vector<int, internal::PoolAllocator<int>> shapeParts;
    // The root transform's ChangeVersion that the body already reflects.
    uint32_t seenVersion = 0;
    Vec3 scale{1};
    int layer = 0;
    bool moved = false;  // moved through the rigidbody: the transform follows after the step

    // Shape indices skip the parts that gave no shape. If the second of three parts has no size,
    // shapeParts is {0, 2} and shape 1 is the third part's collider.
    Collider* ColliderAt(int shapeIndex) const {
        if (shapeIndex < 0 || size_t(shapeIndex) >= shapeParts.size()) return nullptr;
        return parts[size_t(shapeParts[size_t(shapeIndex)])].collider;
    }
};

Physics::Physics(World& world) : WorldModule(world) {
    RegisterPhysicsComponents(world);
    _entries.reserve(512);  // as the world's body slots
}

Physics::~Physics() {
    for (auto& entry : _entries) {
        if (!entry) continue;
        // Components may outlive this module, so none may keep an index into the freed table.
        if (entry->rigidbody) entry->rigidbody->_entry = -1;
        for (auto& part : entry->parts) part.collider->_entry = -1;
    }
}

void RegisterPhysicsComponents(World& world) {
    ComponentRegistry& registry = world.Components();
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<Joint>();
}

// --- Entries

Physics::Entry* Physics::EntryOf(uint64_t userId) const {
    // Slot 0 has userId 1, which leaves 0 to mean no entry. The slot of a deleted entry holds null
    // until it is reused, so that too gives null.
    if (userId == 0 || userId > _entries.size()) return nullptr;
    return _entries[size_t(userId - 1)].get();
}

// Only fills the slot. The caller stores the index in the components, adds the parts and calls
// Rebuild.
Physics::Entry& Physics::NewEntry(Rigidbody* rigidbody, Transform& transform) {
    uint32_t index;
    if (!_freeEntries.empty()) {
        index = _freeEntries.back();
        _freeEntries.pop_back();
    } else {
        index = uint32_t(_entries.size());
        _entries.emplace_back();
    }
    _entries[index] = std::make_unique<Entry>();
    Entry& entry = *_entries[index];
    entry.index = index;
    entry.rigidbody = rigidbody;
    entry.transform = &transform;
    return entry;
}

void Physics::DeleteEntry(Entry& entry) {
    _bodies.DestroyBody(entry.handle);
    // Read before the reset, which frees the entry and leaves the caller's reference dangling. The
    // _entry of the components is left to the callers.
    const uint32_t index = entry.index;
    _entries[index].reset();
    _freeEntries.push_back(index);
}

BodyHandle Physics::HandleOf(const Rigidbody& body) const {
    const Entry* entry = body._entry >= 0 ? _entries[size_t(body._entry)].get() : nullptr;
    return entry ? entry->handle : BodyHandle{};
}

BodyHandle Physics::HandleOf(const Collider& collider) const {
    const Entry* entry = collider._entry >= 0 ? _entries[size_t(collider._entry)].get() : nullptr;
    return entry ? entry->handle : BodyHandle{};
}

Rigidbody* Physics::RigidbodyOf(const Collider& collider) const {
    const Entry* entry = collider._entry >= 0 ? _entries[size_t(collider._entry)].get() : nullptr;
    return entry ? entry->rigidbody : nullptr;
}

// Starts at the collider's own object, so a rigidbody beside it wins over one higher up.
// Rigidbodies without an entry are passed over, and the search goes on to their ancestors.
Rigidbody* Physics::ClaimingRigidbody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (auto* body = t->Owner().GetComponent<Rigidbody>(); body && body->_entry >= 0)
            return body;
    return nullptr;
}

void Physics::AddRigidbody(Rigidbody& body) {
    if (body._entry >= 0) return;
    Entry& entry = NewEntry(&body, body.GetTransform());
    // Has to be set before the loop, because ClaimingRigidbody only sees rigidbodies that have an
    // entry.
    body._entry = int(entry.index);
    // Take over the colliders below that now have this as their nearest rigidbody. The list is
    // kept between calls (taken out while in use).
    std::vector<Collider*> below = std::move(_collidersBelow);
    below.clear();
    body.Owner().GetComponentsInChildren(below);
    for (Collider* collider : below) {
        // Colliders not yet added are left for AddCollider, and those under a nearer rigidbody
        // stay there. With rigidbodies on both Car and its child Door, a box on Door remains with
        // Door.
        if (collider->_entry < 0 || ClaimingRigidbody(*collider) != &body) continue;
        // Deletes the static entry of a collider that stood alone, or rebuilds the body of the
        // rigidbody that held it until now.
        Detach(*collider);
        collider->_entry = int(entry.index);
        entry.parts.push_back({collider});
    }
    _collidersBelow = std::move(below);
    // One rebuild for all the colliders taken over; it comes after the detaching, which uses the
    // same _descs.
    Rebuild(entry);
}

void Physics::RemoveRigidbody(Rigidbody& body) {
    if (body._entry < 0) return;
    Entry& entry = *_entries[size_t(body._entry)];
    // Copied out because DeleteEntry frees the parts.
    std::vector<Collider*> orphans;
    for (auto& part : entry.parts) orphans.push_back(part.collider);
    // Cleared before any Place call, so that ClaimingRigidbody no longer finds this rigidbody and
    // goes on to the next one up.
    body._entry = -1;
    DeleteEntry(entry);
    // The colliders fall to the next rigidbody up, or stand alone; those about to be disabled
    // with the same deactivation are left to go.
    for (Collider* collider : orphans) {
        collider->_entry = -1;
        if (collider->Owner().ActiveInHierarchy() && collider->Enabled()) Place(*collider);
    }
}

void Physics::AddCollider(Collider& collider) {
    if (collider._entry < 0) Place(collider);
}

void Physics::RemoveCollider(Collider& collider) {
    Detach(collider);
}

void Physics::ColliderChanged(Collider& collider) {
    if (collider._entry >= 0) Rebuild(*_entries[size_t(collider._entry)]);
}

// The collider must have no entry yet, or its old one would keep a part for it. Without a claiming
// rigidbody its own transform becomes the root of a new static entry.
void Physics::Place(Collider& collider) {
    Rigidbody* body = ClaimingRigidbody(collider);
    Entry& entry =
        body ? *_entries[size_t(body->_entry)] : NewEntry(nullptr, collider.GetTransform());
    collider._entry = int(entry.index);
    entry.parts.push_back({&collider});
    Rebuild(entry);
}

void Physics::Detach(Collider& collider) {
    if (collider._entry < 0) return;
    Entry& entry = *_entries[size_t(collider._entry)];
    collider._entry = -1;
    std::erase_if(entry.parts, [&](const Entry::Part& p) { return p.collider == &collider; });
    // A rigidbody keeps its entry without colliders, ready for the next one; Rebuild then destroys
    // just the body. A static entry has no reason to exist without its collider.
    if (entry.parts.empty() && !entry.rigidbody)
        DeleteEntry(entry);
    else
        Rebuild(entry);
}

// --- Bodies

void Physics::Rebuild(Entry& entry) {
    // Measures the parts again and gathers a description of each usable one in _descs, then
    // reshapes the existing body, creates one or destroys it. From here on _descs[k] and
    // shapeParts[k] belong to the same shape, and whatever drops one must drop the other.
    const Transform& root = *entry.transform;
    const Vec3 bodyScale = root.LossyScale();
    _descs.clear();
    entry.shapeParts.clear();
    for (size_t i = 0; i < entry.parts.size(); ++i) {
        Entry::Part& part = entry.parts[i];
        Transform& t = part.collider->GetTransform();
        part.version = t.ChangeVersion();
        if (&t == &root) {
            part.position = Vec3(0), part.rotation = kIdentity, part.scale = Vec3(1);
        } else {
            RelativePose(root, t, part.position, part.rotation, part.scale);
        }
        // Scaled to nothing on some axis (growing into view): no shape until it has a size.
        if (glm::any(glm::lessThan(glm::abs(bodyScale * part.scale), Vec3(1e-6f)))) continue;
        ColliderDesc desc;
        part.collider->Describe(desc);
        desc.position = part.position;
        desc.rotation = part.rotation;
        desc.scale = part.scale;
        _descs.push_back(std::move(desc));
        entry.shapeParts.push_back(int(i));
    }
    entry.scale = bodyScale;
    entry.layer = root.Owner().Layer();
    // Recorded even if no body results, so that SyncEntry does not repeat a failed build, and its
    // log messages, until the transform changes.
    entry.seenVersion = root.ChangeVersion();
    // The colliders are checked one by one only when a shape cannot be built from them all:
    // a piece growing in reshapes every step, and a level makes many bodies at once.
    if (!entry.handle.IsNull() && !_descs.empty()) {
        if (!_bodies.SetShape(entry.handle, _descs, bodyScale)) {
            DropFaultyColliders(entry);
            if (!_descs.empty())
                if (auto ok = _bodies.SetShape(entry.handle, _descs, bodyScale); !ok)
                    GetWorld().Log().Error(PathOf(root) + ": " + ok.ErrorMessage());
        }
        if (!_descs.empty()) {
            FinishReshape(entry);
            return;
        }
    }
    // Reached with nothing to build from, be it no parts, none with a size or none that passed the
    // check.
    if (_descs.empty()) {
        _bodies.DestroyBody(entry.handle);
        entry.handle = {};
        return;
    }
    CreateBodyFor(entry);
}

// Called only while the handle is null. A return on failure leaves it null, and SyncEntry tries
// again once the root transform changes.
void Physics::CreateBodyFor(Entry& entry) {
    const Transform& root = *entry.transform;
    BodyDesc desc;  // its colliders are _descs, passed beside it rather than copied
    desc.position = root.Position();
    desc.rotation = root.Rotation();
    desc.scale = entry.scale;
    desc.layer = entry.layer;
    desc.isTrigger = AllTriggers(entry);
    desc.userId = entry.index + 1;
    desc.type = BodyType::Static;
    if (Rigidbody* rb = entry.rigidbody) {
        desc.type = rb->_isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        desc.mass = rb->_mass;
        desc.drag = rb->_drag;
        desc.angularDrag = rb->_angularDrag;
        desc.constraints = rb->_constraints;
        desc.collisionEnabled = rb->_detectCollisions;
        desc.continuous = rb->_continuous;
    }
    auto body = _bodies.CreateBody(desc, _descs);
    // The creation error alone does not tell bad colliders from bad settings, so the shapes are
    // checked by themselves.
    if (!body && !_bodies.CheckShape(_descs, entry.scale)) {
        // The colliders, not the rigidbody's settings: leave out the ones at fault.
        DropFaultyColliders(entry);
        if (_descs.empty()) return;
        // Dropping the only solid collider can leave nothing but triggers.
        desc.isTrigger = AllTriggers(entry);
        body = _bodies.CreateBody(desc, _descs);
    }
    if (!body && entry.rigidbody) {
        // Bad rigidbody settings from a file: say so and simulate with the defaults.
        GetWorld().Log().Error(Describe(*entry.rigidbody) + ": " + body.ErrorMessage() +
                               "; using the default mass and drags");
        const BodyDesc defaults;
        // Only these three are reset; type, constraints and the other settings stay as the
        // rigidbody has them.
        desc.mass = defaults.mass;
        desc.drag = defaults.drag;
        desc.angularDrag = defaults.angularDrag;
        body = _bodies.CreateBody(desc, _descs);
    }
    if (!body) {
        GetWorld().Log().Error(PathOf(root) + ": " + body.ErrorMessage());
        return;
    }
    entry.handle = body.Value();
}

// The trigger state belongs to the whole body, so one solid collider among the shapes makes all of
// it solid. Parts without a shape have no say.
bool Physics::AllTriggers(const Entry& entry) const {
    for (int part : entry.shapeParts)
        if (!entry.parts[size_t(part)].collider->IsTrigger()) return false;
    return true;
}

// Tests each description alone and closes the gaps in place. With 0, 1 and 2 where 1 fails, 2
// moves to slot 1 in both lists and both shrink to two. _descs may end up empty, which callers
// must check.
void Physics::DropFaultyColliders(Entry& entry) {
    const Vec3& bodyScale = entry.scale;
    size_t kept = 0;
    for (size_t k = 0; k < _descs.size(); ++k) {
        // A collider that cannot make a shape is left out, with word of why.
        if (auto alone = _bodies.CheckShape({&_descs[k], 1}, bodyScale); !alone) {
            const Collider& collider = *entry.parts[size_t(entry.shapeParts[k])].collider;
            GetWorld().Log().Error(Describe(collider) + ": " + alone.ErrorMessage());
            continue;
        }
        _descs[kept] = std::move(_descs[k]);
        entry.shapeParts[kept] = entry.shapeParts[k];
        ++kept;
    }
    _descs.resize(kept);
    entry.shapeParts.resize(kept);
}

void Physics::FinishReshape(Entry& entry) {
    const Transform& root = *entry.transform;
    // The set of shapes may have changed, and with it whether they are all triggers.
    _bodies.SetTrigger(entry.handle, AllTriggers(entry));
    if (!Near(_bodies.Position(entry.handle), root.Position()) ||
        !Near(_bodies.Rotation(entry.handle), root.Rotation()))
        (void)_bodies.SetPose(entry.handle, root.Position(), root.Rotation());
}

void Physics::TransformWritten(const Rigidbody& body) {
    if (body._entry < 0) return;
    Entry& entry = *_entries[size_t(body._entry)];
    // Marks the new versions as seen, so that the next SyncEntry does not take this write for a
    // move from outside.
    entry.seenVersion = entry.transform->ChangeVersion();
    for (auto& part : entry.parts) part.version = part.collider->GetTransform().ChangeVersion();
}

void Physics::BodyMoved(const Rigidbody& body) {
    // Makes WriteBack copy the pose even for a kinematic or sleeping body, which it would
    // otherwise pass over.
    if (body._entry >= 0) _entries[size_t(body._entry)]->moved = true;
}

void Physics::SyncEntry(Entry& entry) {
    Transform& root = *entry.transform;
    if (entry.handle.IsNull()) {
        // No shape yet (a collider scaled to nothing): try again once the transform changes.
        if (!entry.parts.empty() && root.ChangeVersion() != entry.seenVersion) Rebuild(entry);
        return;
    }
    const int layer = root.Owner().Layer();
    if (layer != entry.layer) {
        // Stored before the call, so that a layer the world refuses is logged once and not at
        // every sync.
        entry.layer = layer;
        if (auto ok = _bodies.SetLayer(entry.handle, layer); !ok)
            GetWorld().Log().Error(PathOf(root) + ": " + ok.ErrorMessage());
    }
    const uint32_t version = root.ChangeVersion();
    bool reshape = false;
    for (auto& part : entry.parts) {
        Transform& t = part.collider->GetTransform();
        // A collider on the root object has a fixed relative pose, and the root's own changes are
        // handled below.
        if (&t == &root || t.ChangeVersion() == part.version) continue;
        part.version = t.ChangeVersion();
        Vec3 position, scale;
        Quat rotation;
        RelativePose(root, t, position, rotation, scale);
        // Compared with the pose the shape was built from, not the one last seen, so small drifts
        // add up. At 4e-6 a step, the third step reaches 1.2e-5 and triggers the rebuild. A child
        // that merely moves along with its root keeps its relative pose and costs no rebuild.
        if (!Near(position, part.position) || !Near(rotation, part.rotation) ||
            !Near(scale, part.scale))
            reshape = true;
    }
    if (version != entry.seenVersion) {
        entry.seenVersion = version;
        if (!Near(root.LossyScale(), entry.scale)) reshape = true;
        // A transform moved from outside: the body jumps there. A re-parent that kept the
        // world pose leaves the body alone.
        Vec3 position;
        Quat rotation;
        // If WaitingPose gives a pose, the transform is compared with that one rather than with
        // the body's present pose.
        const bool moved =
            _bodies.WaitingPose(entry.handle, position, rotation)
                ? !Near(position, root.Position()) || !Near(rotation, root.Rotation())
                : !Near(_bodies.Position(entry.handle), root.Position()) ||
                      !Near(_bodies.Rotation(entry.handle), root.Rotation());
        if (moved) (void)_bodies.SetPose(entry.handle, root.Position(), root.Rotation());
    }
    // Left to the end, so that several changed parts and a changed scale cost a single rebuild.
    if (reshape) Rebuild(entry);
}

void Physics::SyncTransforms() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (Entry* entry = _entries[i].get()) SyncEntry(*entry);
}

void Physics::WriteBack() {
    _written.clear();
    for (auto& slot : _entries) {
        Entry* entry = slot.get();
        // Static bodies have no rigidbody and never write to their transform.
        if (!entry || entry->handle.IsNull() || !entry->rigidbody) continue;
        const bool dynamic = _bodies.Type(entry->handle) == BodyType::Dynamic;
        if (entry->moved || (dynamic && !_bodies.IsSleeping(entry->handle)))
            _written.push_back(entry);
        entry->moved = false;
    }
    // Parents first, so that a nested body's own pose is the last word on it.
    std::sort(_written.begin(), _written.end(), [](const Entry* a, const Entry* b) {
        return Depth(*a->transform) < Depth(*b->transform);
    });
    for (Entry* entry : _written)
        entry->transform->SetPositionAndRotation(_bodies.Position(entry->handle),
                                                 _bodies.Rotation(entry->handle));
    // Versions are read once all the poses are written, so the next sync sees none of these writes
    // as a teleport.
    for (Entry* entry : _written) {
        entry->seenVersion = entry->transform->ChangeVersion();
        for (auto& part : entry->parts)
            part.version = part.collider->GetTransform().ChangeVersion();
    }
}

void Physics::OnFixedStep(float dt) {
    // The order matters: the step must start from the current transforms, and the hooks must find
    // transforms that match the stepped bodies. A failed step skips both write-back and hooks, and
    // the moved flags wait for the next one that succeeds.
    SyncTransforms();
    if (auto ok = _bodies.Step(dt); !ok) {
        GetWorld().Log().Error("Physics: " + ok.ErrorMessage());
        return;
    }
    WriteBack();
    RaiseContacts();
}

// --- Contacts

void Physics::RaiseContacts() {
    for (const ContactPair& pair : _bodies.Contacts()) {
        // Triggers have no hooks of their own yet; they must not pass for landings.
        if (pair.trigger) continue;
        for (bool selfIsA : {true, false}) {
            // Checked again before the second side, as a hook on the first may have destroyed
            // either body. The handles are compared too, because a freed slot may already hold
            // another entry with the same userId.
            if (!_bodies.IsAlive(pair.a) || !_bodies.IsAlive(pair.b)) break;
            Entry* a = EntryOf(pair.userA);
            Entry* b = EntryOf(pair.userB);
            if (!a || !b || a->handle != pair.a || b->handle != pair.b) break;
            Deliver(selfIsA ? *a : *b, selfIsA ? *b : *a, pair, selfIsA);
        }
    }
}

void Physics::Deliver(Entry& self, Entry& other, const ContactPair& pair, bool selfIsA) {
    SceneObject& object = self.transform->Owner();
    // Gathered before any hook runs, since a hook may add or remove components on this object. The
    // Refs let the loop below notice receivers that are gone.
    _receivers.clear();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if ((c.Type().hooks & kHookContacts) && c.IsActiveAndEnabled()) _receivers.emplace_back(&c);
    }
    if (_receivers.empty()) return;
    _points.clear();
    // Normals are stored from A's view, so they are negated when B is the receiver.
    for (const PairPoint& p : pair.points)
        _points.push_back({p.point, selfIsA ? p.normal : -p.normal, p.separation});
    // Takes the collider from the first point, so the pair must have at least one. Other points
    // may lie on other colliders of the same body.
    const int otherShape = selfIsA ? pair.points[0].colliderB : pair.points[0].colliderA;
    Ref<SceneObject> otherObject(&other.transform->Owner());
    Ref<Component> otherCollider(other.ColliderAt(otherShape));
    Ref<Component> otherBody(other.rigidbody);
    // Velocity of the other as seen from self: falling at (0, -5, 0) onto something at rest gives
    // (0, 5, 0). Read before the hooks, so every receiver gets the same value.
    const Vec3 relative =
        _bodies.LinearVelocity(other.handle) - _bodies.LinearVelocity(self.handle);
    for (auto& receiver : _receivers) {
        Component* c = receiver.Get();
        // From the first hook on, only the Refs are consulted; the entries self and other may have
        // been freed.
        if (!otherObject) return;  // a hook destroyed the other side
        if (!c || !c->IsActiveAndEnabled()) continue;
        Collision collision{otherObject.Get(), otherCollider.Get(), otherBody.Get(), _points,
                            relative};
        if (pair.begin)
            c->OnContactBegin(collision);
        else
            c->OnContactStay(collision);
    }
}

// --- Queries and settings

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (auto ok = _bodies.SetLayerCollision(a, b, collide); !ok)
        GetWorld().Log().Error("Physics: " + ok.ErrorMessage());
}

void Physics::SetGravity(const Vec3& gravity) {
    if (auto ok = _bodies.SetGravity(gravity); !ok)
        GetWorld().Log().Error("Physics: " + ok.ErrorMessage());
}

QueryTriggers Physics::Triggers(QueryTriggers triggers) const {
    if (triggers != QueryTriggers::UseGlobal) return triggers;
    return _queriesHitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
}

// A hit whose userId has no entry keeps its point, normal and distance, with null collider and
// rigidbody.
PhysicsHit Physics::ToHit(const RaycastHit& hit) const {
    const Entry* entry = EntryOf(hit.userId);
    PhysicsHit out;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    if (entry) {
        out.collider = entry->ColliderAt(hit.collider);
        out.rigidbody = entry->rigidbody;
    }
    return out;
}

bool Physics::Raycast(const Ray& ray, PhysicsHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    SyncTransforms();
    // Cleared first, so a miss or an error leaves no earlier result in it.
    hit = {};
    auto found = _bodies.Raycast(ray, maxDistance, layerMask, Triggers(triggers));
    if (!found) {
        GetWorld().Log().Error("Physics.Raycast: " + found.ErrorMessage());
        return false;
    }
    if (!found.Value()) return false;
    hit = ToHit(*found.Value());
    return true;
}

size_t Physics::RaycastAll(const Ray& ray, std::vector<PhysicsHit>& hits, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    hits.clear();
    auto count = _bodies.RaycastAll(ray, maxDistance, layerMask, Triggers(triggers), _rayHits);
    if (!count) {
        GetWorld().Log().Error("Physics.RaycastAll: " + count.ErrorMessage());
        return 0;
    }
    for (const auto& h : _rayHits) hits.push_back(ToHit(h));
    return hits.size();
}

size_t Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                           std::vector<Collider*>& colliders, uint32_t layerMask,
                           QueryTriggers triggers) {
    SyncTransforms();
    colliders.clear();
    auto count = _bodies.OverlapBox(center, halfExtents, rotation, layerMask, Triggers(triggers),
                                    _overlapHits);
    if (!count) {
        GetWorld().Log().Error("Physics.OverlapBox: " + count.ErrorMessage());
        return 0;
    }
    // Hits that lead to no entry or collider are skipped, so the count returned can be lower than
    // the number of raw hits.
    for (const auto& h : _overlapHits)
        if (const Entry* entry = EntryOf(h.userId))
            if (Collider* c = entry->ColliderAt(h.collider)) colliders.push_back(c);
    return colliders.size();
}

}  // namespace engine
