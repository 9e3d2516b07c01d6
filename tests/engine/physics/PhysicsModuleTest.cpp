/*
 * Runs the physics module through scene objects and checks that components, transforms and the
 * underlying bodies stay in step. The fixture lays a ground; tests add objects, let frames pass
 * with Seconds or Frames, and then read transforms, query hits, the body count or the notes of a
 * ContactLog. Several tests query straight after a change with no frame between, so changes have
 * to show up in queries at once. The ground has no Rigidbody but still counts as one body.
 */
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldFixture.h"

namespace engine::test {
namespace {

// Notes every contact hook it receives.
class ContactLog : public Component {
    ENGINE_COMPONENT(ContactLog)
public:
    struct Note {
        bool begin;
        std::string other;
        Component* otherCollider;
        Component* otherBody;
        Vec3 normal;
    };
    std::vector<Note> notes;
    std::function<void(const Collision&)> onBegin;
    void OnContactBegin(const Collision& c) override {
        // The note is taken before the callback, which may destroy the other object whose name
        // Record reads.
        Record(true, c);
        if (onBegin) onBegin(c);
    }
    void OnContactStay(const Collision& c) override { Record(false, c); }
    int Count(bool begin) const {
        int n = 0;
        for (const auto& note : notes) n += note.begin == begin;
        return n;
    }

private:
    void Record(bool begin, const Collision& c) {
        ASSERT_FALSE(c.contacts.empty());
        notes.push_back(
            {begin, c.other->Name(), c.otherCollider, c.otherBody, c.contacts[0].normal});
    }
};

class PhysicsModuleTest : public enginetest::WorldFixture {
protected:
    SceneObject* ground = nullptr;
    BoxCollider* groundCollider = nullptr;

    PhysicsModuleTest() {
        ground = &Make("Ground");
        // The ground is 1 high and centred at -0.5, which puts its top at y = 0; a unit block on
        // it rests with its centre at 0.5.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        groundCollider = &ground->AddComponent<BoxCollider>();
        groundCollider->SetSize({20, 1, 20});
    }
    Physics& physics() { return world.Module<Physics>(); }
    SceneObject& Block(const char* name, const Vec3& position, Transform* parent = nullptr) {
        SceneObject& o = Make(name, parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Physics time: frames of 1/60 s hold 0.02 s steps at a 5:6 rate.
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

TEST_F(PhysicsModuleTest, DroppedBlockLandsAndBothSidesHearOfIt) {
    SceneObject& block = Block("Block", {0, 2, 0});
    auto& blockLog = block.AddComponent<ContactLog>();
    auto& groundLog = ground->AddComponent<ContactLog>();
    // Two seconds are 120 frames and about 100 physics steps. The block falls 1.5 before it
    // touches, which leaves room for more than 30 steps of rest.
    Seconds(2);
    EXPECT_NEAR(block.GetTransform().Position().y, 0.5f, 0.02f) << "the transform follows";
    // One begin for the whole landing: a bounce that parted the two would add a second.
    ASSERT_EQ(blockLog.Count(true), 1);
    EXPECT_GT(blockLog.Count(false), 30);
    EXPECT_EQ(groundLog.Count(true), 1);
    EXPECT_EQ(groundLog.Count(false), blockLog.Count(false));
    const auto& first = blockLog.notes.front();
    EXPECT_EQ(first.other, "Ground");
    EXPECT_EQ(first.otherCollider, groundCollider);
    EXPECT_EQ(first.otherBody, nullptr);
    EXPECT_GT(first.normal.y, 0.99f) << "the normal points at the receiver";
    EXPECT_LT(groundLog.notes.front().normal.y, -0.99f);
    EXPECT_EQ(groundLog.notes.front().otherBody, block.GetComponent<Rigidbody>());
}

TEST_F(PhysicsModuleTest, KinematicBodyFollowsItsTransform) {
    SceneObject& block = Block("Block", {0, 5, 0});
    auto& body = *block.GetComponent<Rigidbody>();
    body.SetKinematic(true);
    block.GetTransform().SetPosition({4, 3, 0});
    PhysicsHit hit;
    // No frame has run since the move. The block's top is at 3 + 0.5, so the ray from y = 10 meets
    // it at 3.5.
    ASSERT_TRUE(physics().Raycast(Ray({4, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f) << "queries see this frame's move";
    Seconds(1);
    EXPECT_NEAR(Distance(body.Position(), {4, 3, 0}), 0, 1e-5f) << "kinematic: no fall";
    body.SetKinematic(false);
    Seconds(2);
    EXPECT_NEAR(block.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsModuleTest, DeactivatedOrDestroyedObjectsLeaveTheWorldAtOnce) {
    struct Case {
        const char* name;
        void (*remove)(World&, SceneObject&);
    } cases[] = {
        {"deactivate", [](World&, SceneObject& o) { o.SetActive(false); }},
        {"destroy", [](World& w, SceneObject& o) { w.DestroyImmediate(&o); }},
        {"remove rigidbody",
         [](World& w, SceneObject& o) { w.DestroyImmediate(o.GetComponent<Rigidbody>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& block = Block("Block", {0, 3, 0});
        block.GetComponent<Rigidbody>()->SetKinematic(true);
        PhysicsHit hit;
        ASSERT_TRUE(physics().Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
        ASSERT_EQ(hit.collider, block.GetComponent<BoxCollider>());
        c.remove(world, block);
        // The same ray is cast with no frame between, so a removal put off to the next step would
        // still hit the block.
        ASSERT_TRUE(physics().Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
        if (std::string(c.name) == "remove rigidbody") {
            // Its collider stays, as a static body of its own.
            EXPECT_NE(hit.collider, groundCollider);
            EXPECT_EQ(hit.rigidbody, nullptr);
            // The block object outlives its Rigidbody here; it has to go as well, or the count
            // below would be 2.
            world.DestroyImmediate(&block);
        } else {
            EXPECT_EQ(hit.collider, groundCollider);
        }
        EXPECT_EQ(physics().Bodies().BodyCount(), 1u);
    }
}

TEST_F(PhysicsModuleTest, ChildCollidersBelongToTheNearestRigidbodyAbove) {
    SceneObject& root = Make("Piece");
    root.GetTransform().SetPosition({0, 3, 0});
    SceneObject& leg = Make("Leg", &root.GetTransform());
    leg.GetTransform().SetLocalPosition({1, -1, 0});
    // The leg's collider comes first, while there is no Rigidbody above it. Adding one to the root
    // must take it over, or the body count below would be 3.
    auto& legCollider = leg.AddComponent<SphereCollider>();
    auto& body = root.AddComponent<Rigidbody>();
    auto& top = root.AddComponent<BoxCollider>();
    EXPECT_EQ(legCollider.AttachedRigidbody(), &body);
    EXPECT_EQ(top.AttachedRigidbody(), &body);
    EXPECT_EQ(physics().Bodies().BodyCount(), 2u) << "ground and one compound";
    std::vector<Collider*> found;
    // The leg sits at (1, 2, 0) in the world. The query reaches from 0.8 to 1.2 in x, while the
    // root's box ends at 0.5, so only the sphere can answer.
    physics().OverlapBox({1, 2, 0}, Vec3(0.2f), kIdentity, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &legCollider);
    Seconds(2);
    // Resting on the sphere and one box edge; the leg moved with its parent.
    EXPECT_LT(root.GetTransform().Position().y, 2.0f);
    // The leg has no body of its own: its place must still be the fixed offset from the root,
    // turned with it however the piece has tipped over.
    EXPECT_NEAR(
        Distance(leg.GetTransform().Position(), root.GetTransform().TransformPoint({1, -1, 0})), 0,
        1e-4f);
}

TEST_F(PhysicsModuleTest, ReparentingKeepsTheBodyWhereItIs) {
    SceneObject& holder = Make("Holder");
    holder.GetTransform().SetPosition({5, 7, 0});
    // The turn and offset make the block's local pose differ from its world pose, so a body that
    // took over local values would jump.
    holder.GetTransform().SetRotation(AngleAxis(30, vec3::Up));
    SceneObject& block = Block("Block", {0, 3, 0});
    auto& body = *block.GetComponent<Rigidbody>();
    body.SetKinematic(true);
    Seconds(0.1f);
    block.GetTransform().SetParent(&holder.GetTransform());
    Seconds(0.2f);
    EXPECT_NEAR(Distance(body.Position(), {0, 3, 0}), 0, 1e-4f);
    // The holder moves by 1 along world x, and so does its child; the holder's turn does not bend
    // that shift.
    holder.GetTransform().SetPosition({6, 7, 0});  // carried along from now on
    Seconds(0.1f);
    EXPECT_NEAR(Distance(body.Position(), {1, 3, 0}), 0, 1e-4f);
}

TEST_F(PhysicsModuleTest, HookMayDestroyEitherObject) {
    // The self case must run first, as the other case takes the ground away.
    for (bool destroyOther : {false, true}) {
        SCOPED_TRACE(destroyOther ? "other" : "self");
        SceneObject& block = Block("Block", {0, 1, 0});
        auto& log = block.AddComponent<ContactLog>();
        SceneObject* victim = destroyOther ? ground : &block;
        log.onBegin = [&](const Collision&) { world.DestroyImmediate(victim); };
        ground->AddComponent<ContactLog>();
        Seconds(1);
        if (destroyOther) {
            EXPECT_LT(block.GetTransform().Position().y, 0.0f) << "falls once the ground is gone";
            world.DestroyImmediate(&block);
            // The new ground has no collider, so it adds no body and the count is 0.
            ground = &Make("Ground");  // for the fixture's sake
        }
        EXPECT_EQ(physics().Bodies().BodyCount(), destroyOther ? 0u : 1u);
    }
}

TEST_F(PhysicsModuleTest, PieceGrowingFromNothingKeepsItsChildColliderInPlace) {
    int errors = 0;
    world.Log().OnMessage().Add([&](const LogMessage& m) { errors += m.type == LogType::Error; });
    SceneObject& piece = Make("Piece");
    piece.GetTransform().SetPosition({0, 5, 0});
    piece.GetTransform().SetLocalScale(Vec3(0));
    SceneObject& seat = Make("Seat", &piece.GetTransform());
    seat.GetTransform().SetLocalPosition({2, 0, 0});
    seat.AddComponent<BoxCollider>();
    // Kinematic keeps the piece at y = 5, so the queries below need only follow the scale.
    piece.AddComponent<Rigidbody>().SetKinematic(true);
    std::vector<Collider*> found;
    // At scale 0 the seat has no size and must be left out without an error. At 0.5 its centre is
    // at x = 1, at 1 it is at x = 2.
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        piece.GetTransform().SetLocalScale(Vec3(scale));
        Frames(1);
        // The seat's centre moves out with the scale; its size grows with it.
        physics().OverlapBox({2 * scale, 5, 0}, Vec3(0.01f), kIdentity, found);
        EXPECT_EQ(found.size(), scale > 0 ? 1u : 0u);
    }
    physics().OverlapBox({1.4f, 5, 0}, Vec3(0.01f), kIdentity, found);
    EXPECT_TRUE(found.empty()) << "the full-size seat spans 1.5..2.5";
    EXPECT_EQ(errors, 0);
}

TEST_F(PhysicsModuleTest, BadColliderIsLoggedWithItsPlaceAndLeftOut) {
    std::vector<std::string> errors;
    world.Log().OnMessage().Add([&](const LogMessage& m) {
        if (m.type == LogType::Error) errors.push_back(m.text);
    });
    SceneObject& parent = Make("House");
    SceneObject& wall = Make("Wall", &parent.GetTransform());
    // The collider is added with a valid default size, so the one error comes from SetSize,
    // without a frame being run.
    wall.AddComponent<BoxCollider>().SetSize({1, -2, 1});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BoxCollider on 'House/Wall'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("half extents must be positive"), std::string::npos) << errors[0];
    EXPECT_EQ(physics().Bodies().BodyCount(), 1u);
    wall.GetComponent<BoxCollider>()->SetSize({1, 2, 1});
    EXPECT_EQ(physics().Bodies().BodyCount(), 2u) << "fixed, it joins";

    // A bad collider joining a body that has a shape: left out, the body keeps the good one.
    errors.clear();
    SceneObject& crate = Make("Crate");
    crate.GetTransform().SetPosition({5, 0, 0});
    crate.AddComponent<BoxCollider>();
    SceneObject& lid = Make("Lid", &crate.GetTransform());
    lid.AddComponent<BoxCollider>().SetSize({1, 1, 0});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BoxCollider on 'Crate/Lid'"), std::string::npos) << errors[0];
    // The ray meets the crate's top at 0.5 before the ground's at 0; a crate lost with its lid
    // would give 0.
    auto hit = physics().Bodies().Raycast(Ray({5, 5, 0}, {0, -1, 0}), 10);
    ASSERT_TRUE(hit.Ok() && hit.Value().has_value());
    EXPECT_NEAR(hit.Value()->point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
