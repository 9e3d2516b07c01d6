// Joints between rigidbodies: a limp figure dropped onto the ground holds together within its
// limits; joints come and go with their bodies and survive kinematic <-> dynamic switches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/RagdollFigure.h"
#include "support/WorldFixture.h"

namespace {

using engine::Joint;
using engine::JointType;
using engine::Rigidbody;
using engine::Vec3;

class JointTest : public enginetest::WorldFixture {
protected:
    JointTest() : physics(world.AddModule<engine::Physics>()) {
        auto& ground = Make("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    }
    engine::PhysicsWorld& Bodies() { return physics.Bodies(); }

    engine::Physics& physics;
};

// Tipped and spun, so that it lands on its face, its back, its side, its head.
class RagdollDropTest : public JointTest, public ::testing::WithParamInterface<Vec3> {};

TEST_P(RagdollDropTest, ALimpFigureDroppedTwoMetresRestsWithinItsLimitsAndInOnePiece) {
    auto limbs = enginetest::BuildFigure(world, {0, 2.3f, 0});
    limbs[0]->GetTransform().SetRotation(engine::Euler(GetParam()));
    EXPECT_EQ(Bodies().JointCount(), limbs.size() - 1);
    limbs[0]->GetComponent<Rigidbody>()->SetAngularVelocity({90, 0, 200});

    // At rest: a whole second in which no limb strays 1 cm from where it lay at the start.
    // One frame's speed is no judge: a limb resting against its limit may quiver in place, and
    // how long the last wobble lasts changes with rounding.
    auto stillForASecond = [&] {
        std::vector<Vec3> start;
        for (auto* limb : limbs) start.push_back(limb->GetTransform().Position());
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            for (size_t i = 0; i < limbs.size(); ++i)
                if (engine::Distance(limbs[i]->GetTransform().Position(), start[i]) > 0.01f)
                    return false;
        }
        return true;
    };
    Frames(120);  // the fall and the landing
    bool still = false;
    for (int second = 0; second < 20 && !still; ++second) still = stillForASecond();
    ASSERT_TRUE(still) << "still moving 22 s after the drop";
    const auto& table = enginetest::FigureLimbs();
    for (size_t i = 0; i < limbs.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        const engine::Transform& t = limbs[i]->GetTransform();
        EXPECT_LT(t.Position().y, 0.3f) << "on the ground";
        EXPECT_GT(t.Position().y, -0.01f) << "not through it";
        if (table[i].parent < 0) continue;
        const engine::Transform& parent = limbs[size_t(table[i].parent)]->GetTransform();
        EXPECT_LT(engine::Distance(t.Position(), parent.Position()),
                  engine::Magnitude(table[i].offset) + 0.02f)
            << "within its bone's length of its parent";
        const Joint& joint = *limbs[i]->GetComponent<Joint>();
        ASSERT_TRUE(joint.IsConnected());
        const engine::JointLimits& l = table[i].limits;
        constexpr float kSlack = 6;  // degrees: Bullet's limits are soft
        if (table[i].joint == JointType::Hinge) {
            EXPECT_GE(joint.HingeAngle(), l.low - kSlack);
            EXPECT_LE(joint.HingeAngle(), l.high + kSlack);
            EXPECT_LT(joint.SwingAngle(), kSlack) << "a hinge turns about its axis only";
        } else {
            EXPECT_LE(joint.SwingAngle(), std::max(l.swing1, l.swing2) + kSlack);
            EXPECT_LE(std::abs(joint.TwistAngle()), l.twist + kSlack);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Landings, RagdollDropTest,
                         ::testing::Values(Vec3(70, 20, 10), Vec3(-80, 0, 0), Vec3(0, 45, 90),
                                           Vec3(180, 0, 0)));

TEST_F(JointTest, JointsGoWithTheirBodiesAndOutliveKinematicSwitches) {
    auto limbs = enginetest::BuildFigure(world, {0, 1, 0});
    const size_t bodies = Bodies().BodyCount();
    ASSERT_EQ(Bodies().JointCount(), 10u);

    // Animated, then limp: the joints stay through both switches.
    for (auto* limb : limbs) limb->GetComponent<Rigidbody>()->SetKinematic(true);
    limbs[3]->GetTransform().SetLocalRotation(engine::Euler(0, 0, -60));
    Frames(3);
    for (auto* limb : limbs) limb->GetComponent<Rigidbody>()->SetKinematic(false);
    Frames(3);
    EXPECT_EQ(Bodies().JointCount(), 10u);
    EXPECT_NEAR(limbs[3]->GetComponent<Joint>()->SwingAngle(), 60, 8)
        << "the limits count from the pose when first joined, not when last switched";

    // A limb taken away takes its joints (to its parent, and its child's to it) along.
    world.DestroyImmediate(limbs[4]);
    EXPECT_EQ(Bodies().JointCount(), 9u);
    limbs[7]->SetActive(false);  // the left leg, both pieces
    EXPECT_EQ(Bodies().JointCount(), 7u);
    limbs[7]->SetActive(true);
    Frames(1);
    EXPECT_EQ(Bodies().JointCount(), 9u) << "joined again when its bodies are back";

    // The whole figure gone, as when a level is replaced: nothing left behind.
    world.DestroyImmediate(limbs[0]);
    EXPECT_EQ(Bodies().JointCount(), 0u);
    EXPECT_EQ(Bodies().BodyCount(), bodies - limbs.size());
}

// An animated person: limbs kinematic and colliding with nothing, so out of the step, posed by
// their transforms every frame. Let go while the root stays held, the limbs hang from where the
// root is now, not from where it was when the step last looked at it.
TEST_F(JointTest, LimbsLetGoHangFromWhereTheirHeldRootIsNow) {
    auto limbs = enginetest::BuildFigure(world, {0, 2.3f, 0});
    for (auto* limb : limbs) {
        auto* body = limb->GetComponent<Rigidbody>();
        body->SetKinematic(true);
        body->SetDetectCollisions(false);
    }
    Frames(1);
    for (int frame = 1; frame <= 30; ++frame) {  // walked 3 m along x
        limbs[0]->GetTransform().SetPosition({0.1f * float(frame), 2.3f, 0});
        Frames(1);
    }
    // Queries find the limbs where they are.
    engine::PhysicsHit hit;
    ASSERT_TRUE(physics.Raycast({{3, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_NE(hit.rigidbody, nullptr) << "the ray meets the figure, not the ground";
    for (size_t i = 1; i < limbs.size(); ++i) {
        auto* body = limbs[i]->GetComponent<Rigidbody>();
        body->SetDetectCollisions(true);
        body->SetKinematic(false);
    }
    Frames(30);
    const auto& table = enginetest::FigureLimbs();
    const Vec3 root = limbs[0]->GetTransform().Position();
    for (size_t i = 1; i < limbs.size(); ++i) {
        if (table[i].parent != 0) continue;
        EXPECT_LT(engine::Distance(limbs[i]->GetTransform().Position(), root),
                  engine::Magnitude(table[i].offset) + 0.05f)
            << table[i].name << " hangs from the root";
    }
    EXPECT_LT(engine::Distance(limbs[0]->GetComponent<Rigidbody>()->Position(), root), 1e-4f)
        << "the held root's body is where its transform is";
}

TEST_F(JointTest, BadLimitsAreReportedWithTheLimb) {
    auto limbs = enginetest::BuildFigure(world, {0, 1, 0});
    std::vector<std::string> errors;
    world.Log().OnMessage().Add([&](const engine::LogMessage& m) { errors.push_back(m.text); });
    engine::JointLimits wrong;
    wrong.low = 40, wrong.high = -40;
    auto& hinge = limbs[4]->AddComponent<Joint>();
    hinge.SetType(JointType::Hinge);
    hinge.SetConnectedBody(limbs[3]->GetComponent<Rigidbody>());
    hinge.SetLimits(wrong);
    Frames(3);
    ASSERT_EQ(errors.size(), 1u) << "once, not every step";
    EXPECT_NE(errors[0].find("LowerArmL"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("low to high"), std::string::npos) << errors[0];
    EXPECT_FALSE(hinge.IsConnected());
}

}  // namespace
