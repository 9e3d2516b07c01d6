#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/physics/BodyTag.h"
#include "engine/physics/JointTable.h"
#include "engine/physics/internal/BodyShape.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletPool.h"
#include "engine/physics/internal/ConvexHull.h"
#include "engine/physics/internal/ValueChecks.h"

namespace engine {

namespace {

// Casts longer than this are cut here; far beyond any level.
constexpr float kMaxRayLength = 1e5f;

Result<void> CheckPose(const char* what, const Vec3& position, const Quat& rotation) {
    if (!IsFinite(position))
        return Result<void>::Fail(
            fmt::format("{}: position {} is not finite", what, ToText(position)));
    if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f)
        return Result<void>::Fail(fmt::format("{}: rotation is not a valid quaternion", what));
    return {};
}

Result<void> CheckMass(const char* what, float mass) {
    if (!IsFinite(mass) || mass <= 0)
        return Result<void>::Fail(fmt::format("{}: mass must be positive, got {}", what, mass));
    return {};
}

Result<void> CheckLayer(const char* what, int layer) {
    if (!LayerMatrix::IsValidLayer(layer))
        return Result<void>::Fail(fmt::format("{}: layer {} is not in 0..31", what, layer));
    return {};
}

// Bullet scales velocity by (1 - damping) per second; drag takes away drag * v per second.
float DampingFromDrag(float drag) {
    return 1.0f - std::exp(-drag);
}

btVector3 Factor(uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
    return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f,
            constraints & z ? 0.0f : 1.0f};
}

// Bullet's solver grows its work arrays to the largest step so far, and a growing house makes a
// new largest step now and then, in the steps after a landing: they have room for a tall house's
// awake part from the start (what they hold, and so the simulation, is the same).
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver() {
        constexpr int kBodies = 256, kContacts = 1024, kJointRows = 256;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(kContacts);
        m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
        m_orderNonContactConstraintPool.reserve(kJointRows);
        m_tmpConstraintSizesPool.reserve(kJointRows);
    }
};

// Bullet keeps a step's predicted contacts of swept bodies until the next step and does not
// drop them when a body leaves the world, so they would still name a destroyed body.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ForgetPredictedContacts() { releasePredictiveContacts(); }
};

const BodyTag* TagOf(const btCollisionObject* object) {
    return static_cast<const BodyTag*>(object->getUserPointer());
}

// Poses closer than this are the same pose: a re-set from a transform's float round trip must
// not wake a resting house.
bool SamePose(const btTransform& a, const btTransform& b) {
    const btQuaternion p = a.getRotation(), q = b.getRotation();
    const btQuaternion d = p.dot(q) < 0 ? p + q : p - q;  // q and -q are the same turn
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f && d.length2() < 1e-12f;
}

// A resting stack jitters: a block's speed flickers past the sleep speeds from step to step (by
// how much depends on the floating-point unit) while it stays where it is. Speeds up to this
// many times the sleep speeds still count as rest while, on average since its rest began, the
// body has moved slower than half the sleep speeds (with some slack for the first steps).
constexpr float kJitterBound = 4;
constexpr float kMeanShare = 0.5f;
constexpr float kRestDrift = 0.003f;  // m
// Deeper than this into a held body (m), a body is pressed into it rather than resting on it.
constexpr float kPressedIn = 0.003f;
constexpr float kRestTurn = 1.0f * kDeg2Rad;  // rad

bool Drifted(const btTransform& from, const btTransform& to, float linear, float angular,
             float seconds) {
    const float far = std::max(kRestDrift, kMeanShare * linear * seconds);
    if ((to.getOrigin() - from.getOrigin()).length2() > far * far) return true;
    const btQuaternion p = from.getRotation(), q = to.getRotation();
    const float cosHalf = std::min(1.0f, std::abs(float(p.dot(q))));
    return 2 * std::acos(cosHalf) > std::max(kRestTurn, kMeanShare * angular * seconds);
}

// Layer mask and trigger choice of one query; ignores Bullet's own collision groups so that
// bodies whose collision is off are still found.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool Accepts(const BodyTag* tag) const {
        return tag && ((mask >> tag->layer) & 1u) && (triggers || !tag->trigger);
    }
    bool Accepts(const btBroadphaseProxy* proxy) const {
        return Accepts(TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
};

int ChildIndex(const btCollisionWorld::LocalRayResult& result) {
    return result.m_localShapeInfo ? std::max(result.m_localShapeInfo->m_triangleIndex, 0) : 0;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    int child = 0;
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        child = ChildIndex(result);
        return ClosestRayResultCallback::addSingleResult(result, inWorld);
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit>& hits;
    AllRays(const btVector3& f, const btVector3& t, float len, QueryFilter q,
            std::vector<RaycastHit>& out)
        : filter(q), from(f), to(t), length(len), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorld) override {
        const BodyTag* tag = TagOf(result.m_collisionObject);
        const btVector3 normal = inWorld
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        const btScalar f = result.m_hitFraction;
        hits.push_back({tag->handle, tag->userId, ChildIndex(result), FromBt(from.lerp(to, f)),
                        FromBt(normal.normalized()), f * length});
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;  // keep the whole ray
    }
};

struct BoxOverlap : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query;
    std::vector<OverlapHit>& hits;
    BoxOverlap(QueryFilter f, const btCollisionObject* q, std::vector<OverlapHit>& out)
        : filter(f), query(q), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (point.getDistance() > 0) return 0;
        const bool queryFirst = w0->getCollisionObject() == query;
        const BodyTag* tag =
            TagOf(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        const int child = std::max(queryFirst ? index1 : index0, 0);
        for (const auto& hit : hits)
            if (hit.body == tag->handle && hit.collider == child) return 0;
        hits.push_back({tag->handle, tag->userId, child});
        return 0;
    }
};

}  // namespace

struct PhysicsWorld::Body : BodyTag {
    BT_DECLARE_ALIGNED_ALLOCATOR();  // from the pool, as its Bullet parts
    std::unique_ptr<BodyShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    // Kept for SetShape-free rebuilds.
    std::vector<ColliderDesc, internal::PoolAllocator<ColliderDesc>> colliders;
    Vec3 scale{1};
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    uint32_t constraints = 0;
    bool collisionEnabled = true;
    bool continuous = false;
    bool inWorld = false;
    // A kinematic body stays awake while it is moved and for the step after; then it sleeps
    // until it is moved again, so that what rests on it can sleep too.
    bool posed = false;
    bool stirred = false;  // listed in _stirred
    // Sleep speeds (m/s, rad/s), and where the body's present spell of rest began.
    float sleepLinear = 0, sleepAngular = 0;
    btTransform restStart;
    bool resting = false;
    // Asleep and held as a fixed support (no mass, joins no island) until it is woken.
    bool held = false;
    // Out of the world, a body's poses wait (the last two: the second-last leaves its mark in
    // the interpolation pose) until it is used.
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    Pose waiting[2];
    int waitingPoses = 0;

    btTransform ObjectTransform() const {
        return rigid->getWorldTransform() * shape->CenterOfMass().inverse();
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    internal::UseBulletPool();
    _hulls = std::make_unique<ConvexHullCache>();
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<ReservedSolver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                             _configuration.get());
    _world->setGravity(ToBt(_settings.gravity));
    // Static bodies are refreshed by hand when moved; re-reading them every step is waste.
    _world->setForceUpdateAllAabbs(false);
    _world->getSolverInfo().m_numIterations = std::max(_settings.solverIterations, 1);
    _joints = std::make_unique<JointTable>(*_world);
    // Room for a level's bodies: a piece that gets its body in steady play finds a slot.
    constexpr size_t kBodies = 512;
    _slots.reserve(kBodies);
    _stirred.reserve(kBodies);
}

PhysicsWorld::~PhysicsWorld() {
    _joints.reset();  // constraints leave before their bodies
    for (auto& slot : _slots)
        if (slot.body) Remove(*slot.body);
}

PhysicsWorld::Body* PhysicsWorld::FindAsIs(BodyHandle handle) const {
    if (handle.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle.index];
    return slot.generation == handle.generation ? slot.body.get() : nullptr;
}

PhysicsWorld::Body* PhysicsWorld::Find(BodyHandle handle) const {
    Body* body = FindAsIs(handle);
    if (body && body->waitingPoses > 0) TakeUpPoses(*body);
    return body;
}

void PhysicsWorld::TakeUpPoses(Body& body) const {
    const int count = std::exchange(body.waitingPoses, 0);
    // Taking up a waiting pose changes what the world holds, not what it answers.
    auto& self = const_cast<PhysicsWorld&>(*this);
    for (int i = 0; i < count; ++i)
        self.ApplyPose(body, body.waiting[i].position, body.waiting[i].rotation);
}

bool PhysicsWorld::IsAlive(BodyHandle body) const {
    return FindAsIs(body) != nullptr;
}

// A joint that takes part in steps (see JointTable::UpdateEnabled) reads both bodies' poses,
// in the world or not.
bool PhysicsWorld::InEnabledJoint(const Body& body) {
    for (int i = 0; i < body.rigid->getNumConstraintRefs(); ++i)
        if (body.rigid->getConstraintRef(i)->isEnabled()) return true;
    return false;
}

void PhysicsWorld::TakeUpJointPartners(const Body& body) {
    for (int i = 0; i < body.rigid->getNumConstraintRefs(); ++i) {
        btTypedConstraint* joint = body.rigid->getConstraintRef(i);
        if (!joint->isEnabled()) continue;
        for (btRigidBody* rigid : {&joint->getRigidBodyA(), &joint->getRigidBodyB()})
            if (auto* other = static_cast<Body*>(const_cast<BodyTag*>(TagOf(rigid)));
                other && other->waitingPoses > 0)
                TakeUpPoses(*other);
    }
}

btRigidBody* PhysicsWorld::RigidOf(BodyHandle handle, btTransform& centerOfMass) const {
    const Body* body = Find(handle);
    if (!body) return nullptr;
    centerOfMass = body->shape->CenterOfMass();
    return body->rigid.get();
}

Result<BodyHandle> PhysicsWorld::CreateBody(const BodyDesc& desc) {
    return CreateBody(desc, desc.colliders);
}

Result<BodyHandle> PhysicsWorld::CreateBody(const BodyDesc& desc,
                                            std::span<const ColliderDesc> colliders) {
    using R = Result<BodyHandle>;
    if (auto ok = CheckPose("body", desc.position, desc.rotation); !ok) return R(ok.GetError());
    if (auto ok = CheckMass("body", desc.mass); !ok) return R(ok.GetError());
    if (auto ok = CheckLayer("body", desc.layer); !ok) return R(ok.GetError());
    for (float v : {desc.drag, desc.angularDrag, desc.friction, desc.restitution})
        if (!IsFinite(v) || v < 0)
            return R::Fail(fmt::format(
                "body: drag, angular drag, friction and restitution must not be negative, got "
                "{}, {}, {}, {}",
                desc.drag, desc.angularDrag, desc.friction, desc.restitution));
    auto shape = BodyShape::Build(colliders, desc.scale, *_hulls);
    if (!shape) return R::Fail("body: " + shape.ErrorMessage());

    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.body = std::make_unique<Body>();
    Body& body = *slot.body;
    body.handle = {index, slot.generation};
    body.userId = desc.userId;
    body.layer = desc.layer;
    body.trigger = desc.isTrigger;
    body.shape = std::move(shape.Value());
    body.colliders.assign(colliders.begin(), colliders.end());
    body.scale = desc.scale;
    body.type = desc.type;
    body.mass = desc.mass;
    body.constraints = desc.constraints;
    body.collisionEnabled = desc.collisionEnabled;
    body.continuous = desc.continuous;

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape->Shape());
    info.m_startWorldTransform =
        ToBt(desc.position, glm::normalize(desc.rotation)) * body.shape->CenterOfMass();
    info.m_linearDamping = DampingFromDrag(desc.drag);
    info.m_angularDamping = DampingFromDrag(desc.angularDrag);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    body.rigid = std::make_unique<btRigidBody>(info);
    SetRestSpeeds(body, _settings.sleepLinearSpeed, _settings.sleepAngularSpeed * kDeg2Rad);
    body.rigid->setUserPointer(static_cast<BodyTag*>(&body));
    ApplyType(body);
    Insert(body);
    ++_bodyCount;
    return body.handle;
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
    Body* body = FindAsIs(handle);
    if (!body) return;
    WakeTouching(*body);
    _joints->BodyDestroyed(handle);
    Remove(*body);
    Slot& slot = _slots[handle.index];
    slot.body.reset();
    if (++slot.generation == 0) slot.generation = 1;
    _freeSlots.push_back(handle.index);
    --_bodyCount;
}

void PhysicsWorld::Insert(Body& body) {
    if (body.waitingPoses > 0) TakeUpPoses(body);
    // Bullet files a body as static or not as it is added: it must have its mass then.
    Release(body);
    if (body.inWorld) _world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
    // A body that neither collides nor moves by itself has no part in a step (the bones of an
    // animated person): kept out, it costs the broadphase nothing and leaves the order in which
    // the others are simulated as it was.
    if (!body.collisionEnabled && body.type != BodyType::Dynamic) return;
    // Collision groups are the layer's bit; Bullet tests them both ways, which the symmetric
    // matrix makes one test. A body without collision joins no group.
    const int group = body.collisionEnabled ? int(1u << body.layer) : 0;
    const int mask = body.collisionEnabled ? int(_layers.Mask(body.layer)) : 0;
    _world->addRigidBody(body.rigid.get(), group, mask);
    body.inWorld = true;
}

void PhysicsWorld::Remove(Body& body) {
    if (!body.inWorld) return;
    // Made afresh at the next step's start anyway.
    static_cast<DynamicsWorld&>(*_world).ForgetPredictedContacts();
    _world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

void PhysicsWorld::ApplyType(Body& body) {
    btRigidBody& rigid = *body.rigid;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.dynamic = body.type == BodyType::Dynamic;
    body.held = false;
    if (body.dynamic) {
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(body.mass, body.shape->UnitInertia() * body.mass);
        rigid.updateInertiaTensor();
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0);
    } else {
        rigid.setMassProps(0, btVector3(0, 0, 0));  // sets the static flag
        if (body.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Static bodies need no per-step refresh at all; a kinematic one starts awake to meet
        // what is where it now stands, and sleeps once it is left alone.
        rigid.forceActivationState(ISLAND_SLEEPING);
        if (body.type == BodyType::Kinematic) Stir(body);
    }
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    ApplyConstraints(body);
    ApplyCcd(body);
}

void PhysicsWorld::ApplyConstraints(Body& body) {
    btRigidBody& rigid = *body.rigid;
    rigid.setLinearFactor(
        Factor(body.constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    rigid.setAngularFactor(
        Factor(body.constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    // Bullet adds the gyroscopic term past the angular factor, so it would turn a frozen axis.
    rigid.setFlags(body.constraints & kFreezeRotation ? 0
                                                      : BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

void PhysicsWorld::ApplyCcd(Body& body) {
    const bool on = body.continuous && body.type == BodyType::Dynamic;
    const float half = body.shape->ThinnestHalfSize();
    // Sweep once a step moves the body by more than half its thinnest part, with a sphere
    // that fits inside it.
    body.rigid->setCcdMotionThreshold(on ? half : 0);
    body.rigid->setCcdSweptSphereRadius(on ? half * 0.8f : 0);
}

void PhysicsWorld::WakeTouching(const Body& body) {
    // A body that collides with nothing has no pairs (the bones of an animated person).
    const btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle();
    if (!proxy || proxy->m_collisionFilterMask == 0) return;
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == body.rigid.get()) other = m->getBody1();
        if (m->getBody1() == body.rigid.get()) other = m->getBody0();
        // A pair whose boxes merely overlap has no points: nothing rests on the body there.
        // Dynamic by our account: a held body counts static to Bullet.
        const BodyTag* tag = other ? TagOf(other) : nullptr;
        if (tag && tag->dynamic && m->getNumContacts() > 0)
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Stir(Body& body) {
    if (body.type != BodyType::Kinematic) return;
    body.rigid->forceActivationState(ACTIVE_TAG);
    body.rigid->setDeactivationTime(0);
    body.posed = true;
    if (!body.stirred) {
        body.stirred = true;
        _stirred.push_back(body.handle);
    }
}

void PhysicsWorld::SetRestSpeeds(Body& body, float linear, float angular) {
    body.sleepLinear = linear;
    body.sleepAngular = angular;
    // Bullet's own timer runs below the jitter bound; JudgeRest stops it for real motion.
    body.rigid->setSleepingThresholds(linear * kJitterBound, angular * kJitterBound);
}

void PhysicsWorld::JudgeRest(float fixedDt) {
    for (Slot& slot : _slots) {
        Body* body = slot.body.get();
        if (!body || !body->dynamic) continue;
        btRigidBody& rigid = *body->rigid;
        const int state = rigid.getActivationState();
        if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) {
            body->resting = false;
            continue;
        }
        const btTransform& now = rigid.getWorldTransform();
        // Bullet restarted its timer (a speed past the jitter bound, or a wake-up): a new spell.
        if (!body->resting || rigid.getDeactivationTime() <= fixedDt * 1.01f) {
            body->restStart = now;
            body->resting = true;
            continue;
        }
        const bool slow =
            rigid.getLinearVelocity().length2() < body->sleepLinear * body->sleepLinear &&
            rigid.getAngularVelocity().length2() < body->sleepAngular * body->sleepAngular;
        if (slow || !Drifted(body->restStart, now, body->sleepLinear, body->sleepAngular,
                             rigid.getDeactivationTime()))
            continue;
        // It has really moved since the spell began: rest starts again from here.
        rigid.setDeactivationTime(0);
        if (state == WANTS_DEACTIVATION) rigid.setActivationState(ACTIVE_TAG);
        body->restStart = now;
    }
}

void PhysicsWorld::Release(Body& body) {
    if (!body.held) return;
    body.held = false;
    btRigidBody& rigid = *body.rigid;
    rigid.setMassProps(body.mass, body.shape->UnitInertia() * body.mass);
    rigid.updateInertiaTensor();
}

void PhysicsWorld::ReleaseWoken() {
    // Woken since the last step (by a setter, a wake-up, a joint, Bullet itself).
    for (Slot& slot : _slots)
        if (Body* body = slot.body.get();
            body && body->held && body->rigid->getActivationState() != ISLAND_SLEEPING)
            Release(*body);
}

bool PhysicsWorld::HeldAgainst(const btPersistentManifold& m, Body*& held, Body*& other) const {
    if (m.getNumContacts() == 0) return false;
    auto* a = static_cast<Body*>(const_cast<BodyTag*>(TagOf(m.getBody0())));
    auto* b = static_cast<Body*>(const_cast<BodyTag*>(TagOf(m.getBody1())));
    if (!a || !b || a->held == b->held) return false;
    held = a->held ? a : b;
    other = a->held ? b : a;
    return true;
}

void PhysicsWorld::WakeStruck(bool stepped) {
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        Body* heldBody = nullptr;
        Body* otherBody = nullptr;
        if (!HeldAgainst(*m, heldBody, otherBody)) continue;
        Body& held = *heldBody;
        const Body& other = *otherBody;
        const btRigidBody& mover = *other.rigid;
        if (other.type == BodyType::Static || mover.getActivationState() == ISLAND_SLEEPING)
            continue;
        // Before a step: a moving kinematic body pushes; a dynamic one strikes when it comes
        // faster than any jitter. One that settles on a held body, or jitters against it,
        // leaves it asleep. After a step: a body pressed into a held one moves it.
        bool wake = false;
        if (!stepped) {
            const float fast = kJitterBound * other.sleepLinear;
            wake = other.type == BodyType::Kinematic ||
                   mover.getLinearVelocity().length2() > fast * fast;
        } else {
            for (int p = 0; p < m->getNumContacts() && !wake; ++p)
                wake = m->getContactPoint(p).getDistance() < -kPressedIn;
        }
        if (!wake) continue;
        Release(held);
        held.rigid->activate(true);
        _released.push_back(&held);
    }
    if (_released.empty()) return;
    // A woken body must not stand on a mix of moving and held supports: what it touches wakes
    // with it (one ring, not the whole house).
    for (int i = 0; i < count; ++i) {
        Body* held = nullptr;
        Body* other = nullptr;
        if (!HeldAgainst(*_dispatcher->getManifoldByIndexInternal(i), held, other)) continue;
        if (std::find(_released.begin(), _released.end(), other) == _released.end()) continue;
        Release(*held);
        held->rigid->activate(true);
    }
    _released.clear();
}

void PhysicsWorld::HoldSleepers() {
    for (Slot& slot : _slots) {
        Body* body = slot.body.get();
        if (!body || !body->dynamic || body->held) continue;
        btRigidBody& rigid = *body->rigid;
        // Jointed bodies sleep and wake together, as Bullet's islands have them.
        if (rigid.getActivationState() != ISLAND_SLEEPING || rigid.getNumConstraintRefs() > 0)
            continue;
        // No mass: Bullet counts it static, so an awake body touching it does not wake the whole
        // house it stands in; WakePushed decides when it takes part again.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        body->held = true;
    }
}

void PhysicsWorld::SettleKinematics() {
    size_t kept = 0;
    for (BodyHandle handle : _stirred) {
        Body* body = FindAsIs(handle);
        if (!body) continue;
        if (body->type == BodyType::Kinematic && body->posed) {
            body->posed = false;
            _stirred[kept++] = handle;
            continue;
        }
        body->stirred = false;
        if (body->type != BodyType::Kinematic) continue;
        // Left alone for a whole step: its velocity is zero now, it is as good as static.
        btRigidBody& rigid = *body->rigid;
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.forceActivationState(ISLAND_SLEEPING);
    }
    _stirred.resize(kept);
}

BodyType PhysicsWorld::Type(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body ? body->type : BodyType::Static;
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool kinematic) {
    Body* body = Find(handle);
    const BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (!body || body->type == type) return;
    WakeTouching(*body);
    Remove(*body);
    body->type = type;
    ApplyType(*body);
    Insert(*body);
    _joints->BodyTypeChanged(handle);
    TakeUpJointPartners(*body);
}

float PhysicsWorld::Mass(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body ? body->mass : 0;
}

Result<void> PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    if (auto ok = CheckMass("SetMass", mass); !ok) return ok;
    Body* body = Find(handle);
    if (!body) return {};
    body->mass = mass;
    // A held body takes its mass back when it wakes.
    if (body->type == BodyType::Dynamic && !body->held) {
        body->rigid->setMassProps(mass, body->shape->UnitInertia() * mass);
        body->rigid->updateInertiaTensor();
    }
    return {};
}

Result<void> PhysicsWorld::CheckShape(std::span<const ColliderDesc> colliders, const Vec3& scale) {
    auto shape = BodyShape::Build(colliders, scale, *_hulls);
    if (!shape) return Result<void>::Fail(shape.ErrorMessage());
    return {};
}

bool PhysicsWorld::RescaleInPlace(Body& body, std::span<const ColliderDesc> colliders,
                                  const Vec3& scale) {
    // A piece growing into view rescales every step: no new shape, no leaving the world.
    const btTransform object = body.ObjectTransform();
    if (!body.shape->Rescale(colliders, scale)) return false;
    WakeTouching(body);
    body.scale = scale;
    btRigidBody& rigid = *body.rigid;
    rigid.setCenterOfMassTransform(object * body.shape->CenterOfMass());
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    if (body.type == BodyType::Dynamic) {
        rigid.setMassProps(body.mass, body.shape->UnitInertia() * body.mass);
        rigid.updateInertiaTensor();
        rigid.activate(true);
    }
    Stir(body);
    if (body.inWorld) _world->updateSingleAabb(&rigid);
    return true;
}

Result<void> PhysicsWorld::SetShape(BodyHandle handle, std::span<const ColliderDesc> colliders,
                                    const Vec3& scale) {
    Body* body = Find(handle);
    if (!body) return {};
    const bool sameColliders = std::equal(colliders.begin(), colliders.end(),
                                          body->colliders.begin(), body->colliders.end());
    // The shape it has already: nothing changes and nothing wakes.
    if (sameColliders && scale == body->scale) return {};
    if (sameColliders && RescaleInPlace(*body, colliders, scale)) return {};
    // The same colliders at another scale (a compound piece growing into view, every step): its
    // shapes take the new size in place, to the floats a new shape would have, and the body
    // leaves and rejoins the world as with a new shape, so the simulation goes as it would.
    const bool refit = sameColliders && body->shape->CanRefit(colliders, scale);
    std::unique_ptr<BodyShape> built;
    if (!refit) {
        auto shape = BodyShape::Build(colliders, scale, *_hulls);
        if (!shape) return Result<void>::Fail("SetShape: " + shape.ErrorMessage());
        built = std::move(shape.Value());
    }
    const btTransform object = body->ObjectTransform();
    WakeTouching(*body);
    Remove(*body);
    if (refit) {
        body->shape->Refit(colliders, scale);
    } else {
        body->shape = std::move(built);
        body->colliders.assign(colliders.begin(), colliders.end());
    }
    body->scale = scale;
    body->rigid->setCollisionShape(body->shape->Shape());
    body->rigid->setCenterOfMassTransform(object * body->shape->CenterOfMass());
    // A new shape is no reason to stop: keep the motion.
    const btVector3 linear = body->rigid->getLinearVelocity();
    const btVector3 angular = body->rigid->getAngularVelocity();
    ApplyType(*body);
    if (body->type == BodyType::Dynamic) {
        body->rigid->setLinearVelocity(linear * body->rigid->getLinearFactor());
        body->rigid->setAngularVelocity(angular * body->rigid->getAngularFactor());
    }
    Insert(*body);
    return {};
}

Vec3 PhysicsWorld::Position(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? FromBt(body->ObjectTransform().getOrigin()) : Vec3(0);
}

Quat PhysicsWorld::Rotation(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? FromBt(body->ObjectTransform().getRotation()) : kIdentity;
}

bool PhysicsWorld::WaitingPose(BodyHandle handle, Vec3& position, Quat& rotation) const {
    const Body* body = FindAsIs(handle);
    if (!body || body->waitingPoses == 0) return false;
    position = body->waiting[body->waitingPoses - 1].position;
    rotation = body->waiting[body->waitingPoses - 1].rotation;
    return true;
}

Result<void> PhysicsWorld::SetPose(BodyHandle handle, const Vec3& position, const Quat& rotation) {
    if (auto ok = CheckPose("SetPose", position, rotation); !ok) return ok;
    Body* body = FindAsIs(handle);
    if (!body) return {};
    // Nothing in a step sees a body out of the world: an animated person's bones, moved every
    // frame, wait until something looks at them.
    if (!body->inWorld && !InEnabledJoint(*body)) {
        if (body->waitingPoses == 2) body->waiting[0] = body->waiting[1];
        body->waiting[std::min(body->waitingPoses, 1)] = {position, rotation};
        body->waitingPoses = std::min(body->waitingPoses + 1, 2);
        return {};
    }
    ApplyPose(*body, position, rotation);
    return {};
}

void PhysicsWorld::ApplyPose(Body& body, const Vec3& position, const Quat& rotation) {
    const btTransform target =
        ToBt(position, glm::normalize(rotation)) * body.shape->CenterOfMass();
    // Setting the pose a body already has is no move: nothing wakes.
    if (SamePose(body.rigid->getWorldTransform(), target) &&
        SamePose(body.rigid->getInterpolationWorldTransform(), target))
        return;
    WakeTouching(body);
    body.rigid->setCenterOfMassTransform(target);
    if (body.inWorld) _world->updateSingleAabb(body.rigid.get());
    if (body.type == BodyType::Dynamic) body.rigid->activate(true);
    Stir(body);
}

Result<void> PhysicsWorld::MovePose(BodyHandle handle, const Vec3& position, const Quat& rotation) {
    if (auto ok = CheckPose("MovePose", position, rotation); !ok) return ok;
    Body* body = Find(handle);
    if (!body) return {};
    if (body->type != BodyType::Kinematic) return SetPose(handle, position, rotation);
    // Only the target changes; the step reads the motion from the previous pose to this one.
    const btTransform target =
        ToBt(position, glm::normalize(rotation)) * body->shape->CenterOfMass();
    if (SamePose(body->rigid->getWorldTransform(), target)) return {};
    body->rigid->setWorldTransform(target);
    Stir(*body);
    return {};
}

Vec3 PhysicsWorld::LinearVelocity(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? FromBt(body->rigid->getLinearVelocity()) : Vec3(0);
}

Vec3 PhysicsWorld::AngularVelocity(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? FromBt(body->rigid->getAngularVelocity()) * kRad2Deg : Vec3(0);
}

Result<void> PhysicsWorld::SetLinearVelocity(BodyHandle handle, const Vec3& velocity) {
    if (!IsFinite(velocity))
        return Result<void>::Fail(
            fmt::format("SetLinearVelocity: {} is not finite", ToText(velocity)));
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic) return {};
    body->rigid->setLinearVelocity(ToBt(velocity) * body->rigid->getLinearFactor());
    if (velocity != Vec3(0)) body->rigid->activate(true);
    return {};
}

Result<void> PhysicsWorld::SetAngularVelocity(BodyHandle handle, const Vec3& degreesPerSecond) {
    if (!IsFinite(degreesPerSecond))
        return Result<void>::Fail(
            fmt::format("SetAngularVelocity: {} is not finite", ToText(degreesPerSecond)));
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic) return {};
    body->rigid->setAngularVelocity(ToBt(degreesPerSecond * kDeg2Rad) *
                                    body->rigid->getAngularFactor());
    if (degreesPerSecond != Vec3(0)) body->rigid->activate(true);
    return {};
}

Vec3 PhysicsWorld::WorldCenterOfMass(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? FromBt(body->rigid->getCenterOfMassPosition()) : Vec3(0);
}

uint32_t PhysicsWorld::Constraints(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body ? body->constraints : 0;
}

void PhysicsWorld::SetConstraints(BodyHandle handle, uint32_t constraints) {
    Body* body = Find(handle);
    if (!body) return;
    body->constraints = constraints & kFreezeAll;
    ApplyConstraints(*body);
    btRigidBody& rigid = *body->rigid;
    rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
    rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
}

bool PhysicsWorld::IsCollisionEnabled(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body && body->collisionEnabled;
}

void PhysicsWorld::SetCollisionEnabled(BodyHandle handle, bool enabled) {
    Body* body = Find(handle);
    if (!body || body->collisionEnabled == enabled) return;
    body->collisionEnabled = enabled;
    WakeTouching(*body);
    Insert(*body);
    if (body->type == BodyType::Dynamic) body->rigid->activate(true);
}

bool PhysicsWorld::IsContinuous(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body && body->continuous;
}

void PhysicsWorld::SetContinuous(BodyHandle handle, bool continuous) {
    Body* body = Find(handle);
    if (!body) return;
    body->continuous = continuous;
    ApplyCcd(*body);
}

bool PhysicsWorld::IsTrigger(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body && body->trigger;
}

void PhysicsWorld::SetTrigger(BodyHandle handle, bool trigger) {
    Body* body = Find(handle);
    if (!body || body->trigger == trigger) return;
    body->trigger = trigger;
    WakeTouching(*body);
    int flags = body->rigid->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->rigid->setCollisionFlags(flags);
}

int PhysicsWorld::Layer(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body ? body->layer : 0;
}

Result<void> PhysicsWorld::SetLayer(BodyHandle handle, int layer) {
    if (auto ok = CheckLayer("SetLayer", layer); !ok) return ok;
    Body* body = Find(handle);
    if (!body || body->layer == layer) return {};
    body->layer = layer;
    WakeTouching(*body);
    Insert(*body);
    if (body->type == BodyType::Dynamic) body->rigid->activate(true);
    return {};
}

uint64_t PhysicsWorld::UserId(BodyHandle handle) const {
    const Body* body = FindAsIs(handle);
    return body ? body->userId : 0;
}

void PhysicsWorld::SetUserId(BodyHandle handle, uint64_t userId) {
    if (Body* body = FindAsIs(handle)) body->userId = userId;
}

Result<void> PhysicsWorld::SetSleepThresholds(BodyHandle handle, float linearSpeed,
                                              float angularDegrees) {
    if (!IsFinite(linearSpeed) || !IsFinite(angularDegrees) || linearSpeed < 0 ||
        angularDegrees < 0)
        return Result<void>::Fail(
            fmt::format("SetSleepThresholds: speeds must not be negative, got {} and {}",
                        linearSpeed, angularDegrees));
    if (Body* body = Find(handle)) SetRestSpeeds(*body, linearSpeed, angularDegrees * kDeg2Rad);
    return {};
}

bool PhysicsWorld::IsSleeping(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body && body->type != BodyType::Static &&
           body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyHandle handle) {
    Body* body = Find(handle);
    if (body && body->type == BodyType::Dynamic) body->rigid->activate(true);
    if (body) Stir(*body);
}

Result<void> PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (auto ok = CheckLayer("SetLayerCollision", a); !ok) return ok;
    if (auto ok = CheckLayer("SetLayerCollision", b); !ok) return ok;
    if (_layers.Collide(a, b) == collide) return {};
    _layers.Set(a, b, collide);
    for (auto& slot : _slots) {
        Body* body = slot.body.get();
        if (!body || (body->layer != a && body->layer != b)) continue;
        WakeTouching(*body);
        Insert(*body);
        if (body->type == BodyType::Dynamic) body->rigid->activate(true);
    }
    return {};
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return LayerMatrix::IsValidLayer(a) && LayerMatrix::IsValidLayer(b) && _layers.Collide(a, b);
}

Result<void> PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity))
        return Result<void>::Fail(fmt::format("SetGravity: {} is not finite", ToText(gravity)));
    _settings.gravity = gravity;
    _world->setGravity(ToBt(gravity));
    return {};
}

void PhysicsWorld::SetContactCallback(ContactCallback callback) {
    assert(!_delivering && "the contact callback cannot replace itself");
    if (!_delivering) _callback = std::move(callback);
}

Result<void> PhysicsWorld::Step(float fixedDt) {
    assert(!_delivering && "a contact callback cannot step the world");
    if (_delivering) return Result<void>::Fail("Step: called from inside a contact callback");
    if (!IsFinite(fixedDt) || fixedDt <= 0)
        return Result<void>::Fail(fmt::format("Step: time step must be positive, got {}", fixedDt));
    // Bullet keeps the delay in one global; every world sets its own before it steps.
    gDeactivationTime = _settings.sleepDelay;
    // No sub-steps: with maxSubSteps 0 Bullet takes exactly one step of the given length.
    ReleaseWoken();
    WakeStruck(false);
    _world->stepSimulation(fixedDt, 0, fixedDt);
    JudgeRest(fixedDt);
    WakeStruck(true);
    SettleKinematics();
    HoldSleepers();
    _contacts.Gather(*_dispatcher, _settings.contactDistance);
    if (_callback) {
        _delivering = true;
        for (const ContactPair& pair : _contacts.Pairs())
            if (IsAlive(pair.a) && IsAlive(pair.b)) _callback(pair);
        _delivering = false;
    }
    return {};
}

bool PhysicsWorld::QueriesHit(QueryTriggers triggers) const {
    return triggers == QueryTriggers::UseGlobal ? _settings.queriesHitTriggers
                                                : triggers == QueryTriggers::Collide;
}

Result<void> PhysicsWorld::CheckRay(const Ray& ray, float maxDistance) const {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || glm::length(ray.direction) < 0.5f)
        return Result<void>::Fail(fmt::format("ray cast: ray from {} along {} is not valid",
                                              ToText(ray.origin), ToText(ray.direction)));
    if (std::isnan(maxDistance) || maxDistance < 0)
        return Result<void>::Fail(
            fmt::format("ray cast: distance must not be negative, got {}", maxDistance));
    return {};
}

// The bodies kept out of Bullet's world (see Insert) are still found by the queries.
template <class Filter, class Visit>
void PhysicsWorld::ForEachOutside(const Filter& filter, Visit&& visit) const {
    for (const Slot& slot : _slots) {
        Body* body = slot.body.get();
        if (!body || body->inWorld || !filter.Accepts(body)) continue;
        if (body->waitingPoses > 0) TakeUpPoses(*body);
        btVector3 min, max;
        body->rigid->getCollisionShape()->getAabb(body->rigid->getWorldTransform(), min, max);
        visit(*body->rigid, min, max);
    }
}

template <class Callback>
void PhysicsWorld::RayTestOutside(const btVector3& from, const btVector3& to,
                                  Callback& callback) const {
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    ForEachOutside(
        callback.filter, [&](btRigidBody& rigid, const btVector3& min, const btVector3& max) {
            btScalar fraction = callback.m_closestHitFraction;
            btVector3 normal;
            if (!btRayAabb(from, to, min, max, fraction, normal)) return;
            btCollisionWorld::rayTestSingle(start, end, &rigid, rigid.getCollisionShape(),
                                            rigid.getWorldTransform(), callback);
        });
}

Result<std::optional<RaycastHit>> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                        uint32_t layerMask,
                                                        QueryTriggers triggers) const {
    if (auto ok = CheckRay(ray, maxDistance); !ok) return ok.GetError();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + glm::normalize(ray.direction) * length);
    ClosestRay callback(from, to, {layerMask, QueriesHit(triggers)});
    _world->rayTest(from, to, callback);
    RayTestOutside(from, to, callback);
    if (!callback.hasHit()) return std::optional<RaycastHit>{};
    const BodyTag* tag = TagOf(callback.m_collisionObject);
    return std::optional<RaycastHit>{RaycastHit{
        tag->handle, tag->userId, callback.child, FromBt(callback.m_hitPointWorld),
        FromBt(callback.m_hitNormalWorld.normalized()), callback.m_closestHitFraction * length}};
}

Result<size_t> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                        QueryTriggers triggers,
                                        std::vector<RaycastHit>& hits) const {
    hits.clear();
    if (auto ok = CheckRay(ray, maxDistance); !ok) return ok.GetError();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + glm::normalize(ray.direction) * length);
    AllRays callback(from, to, length, {layerMask, QueriesHit(triggers)}, hits);
    _world->rayTest(from, to, callback);
    RayTestOutside(from, to, callback);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits.size();
}

Result<size_t> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                        const Quat& rotation, uint32_t layerMask,
                                        QueryTriggers triggers,
                                        std::vector<OverlapHit>& hits) const {
    hits.clear();
    if (auto ok = CheckPose("OverlapBox", center, rotation); !ok) return ok.GetError();
    if (!IsFinite(halfExtents) || glm::any(glm::lessThan(halfExtents, Vec3(0))))
        return Result<size_t>::Fail(fmt::format(
            "OverlapBox: half extents must not be negative, got {}", ToText(halfExtents)));
    const Vec3 half = glm::max(halfExtents, Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.2f));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBt(center, glm::normalize(rotation)));
    BoxOverlap callback({layerMask, QueriesHit(triggers)}, &query, hits);
    _world->contactTest(&query, callback);
    btVector3 queryMin, queryMax;
    box.getAabb(query.getWorldTransform(), queryMin, queryMax);
    ForEachOutside(callback.filter,
                   [&](btRigidBody& rigid, const btVector3& min, const btVector3& max) {
                       if (TestAabbAgainstAabb2(queryMin, queryMax, min, max))
                           _world->contactPairTest(&query, &rigid, callback);
                   });
    return hits.size();
}

}  // namespace engine
