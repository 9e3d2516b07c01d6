// A resting house falls asleep on its kinematic foundation and wakes only for a real change.
#include <algorithm>
#include <functional>

#include "HullHouse.h"
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Thirty hull blocks, four walls to a storey, on a kinematic foundation; no other ground.
class SleepTest : public ::testing::Test {
protected:
    static constexpr int kBlocks = 30;
    // 150 steps of kDt, 0.02 s, make 3 s.
    static constexpr int kThreeSeconds = 150;

    PhysicsWorld world;
    BodyHandle foundation;
    std::vector<BodyHandle> blocks;

    void SetUp() override {
        // The foundation goes in first and the blocks in building order, so low indices are the
        // ground floor and the highest ones the top; tests below rely on that.
        foundation = Add(HullHouse::Foundation());
        for (int i = 0; i < kBlocks; ++i) blocks.push_back(Add(HullHouse::Block(i)));
    }
    BodyHandle Add(const BodyDesc& desc) {
        auto body = world.CreateBody(desc);
        EXPECT_TRUE(body.Ok()) << (body.Ok() ? "" : body.ErrorMessage());
        return body.Ok() ? body.Value() : BodyHandle{};
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    }
    int Awake() const {
        return int(std::count_if(blocks.begin(), blocks.end(),
                                 [&](BodyHandle b) { return !world.IsSleeping(b); }));
    }
    // Steps until every block sleeps, at most n steps; the steps taken.
    int StepsUntilAsleep(int n) {
        for (int i = 0; i < n; ++i) {
            if (Awake() == 0) return i;
            EXPECT_TRUE(world.Step(kDt).Ok());
        }
        // The last step may be the one that sends them to sleep, so there is one more look. -1
        // means still awake, which is why callers test for 0 or more.
        return Awake() == 0 ? n : -1;
    }
    float TopY() const {
        // Heights are those of block positions, not upper faces, and a house entirely below y = 0
        // would read as 0.
        float top = 0;
        for (BodyHandle b : blocks) top = std::max(top, world.Position(b).y);
        return top;
    }
};

TEST_F(SleepTest, RestingHouseSleepsWithinThreeSecondsAndStandsStill) {
    const float top = TopY();
    EXPECT_GE(StepsUntilAsleep(kThreeSeconds), 0) << Awake() << " blocks still awake after 3 s";
    EXPECT_TRUE(world.IsSleeping(foundation)) << "an unmoved kinematic body rests too";
    EXPECT_NEAR(TopY(), top, 0.02f) << "the house settled, it did not fall";
    // Asleep, it still touches: every couple of neighbours goes on reporting.
    Steps(1);
    // At least one touching pair per block is asked for, though the whole house sleeps.
    EXPECT_GE(world.Contacts().size(), size_t(kBlocks));
}

TEST_F(SleepTest, ABlockLandingOnTopWakesTheHouse) {
    // A house still awake would make the wake-up check below pass for nothing.
    ASSERT_GE(StepsUntilAsleep(kThreeSeconds), 0);
    // Index 30 is one past the last block, so this is the next one in the pattern; only its height
    // is replaced, 0.3 above the highest block position.
    BodyDesc falling = HullHouse::Block(kBlocks);
    falling.position.y = TopY() + 0.3f;
    const BodyHandle dropped = Add(falling);
    int begins = 0;
    bool woke = false;
    // 60 steps are 1.2 s. Contacts and sleep are looked at after each step, as a begin or a short
    // wake-up may have passed by the end.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (const auto& pair : world.Contacts())
            if (pair.begin && (pair.a == dropped || pair.b == dropped)) ++begins;
        woke = woke || Awake() > 0;
    }
    EXPECT_GE(begins, 1) << "the landing is reported";
    EXPECT_TRUE(woke) << "the blocks it landed on wake";
    EXPECT_LT(world.Position(dropped).y, falling.position.y - 0.2f) << "it rests on the house";
    // From here on Awake and TopY count the dropped block too, so it also has to fall asleep.
    blocks.push_back(dropped);
    // A landing sets the house rocking a little; it settles and sleeps again.
    EXPECT_GE(StepsUntilAsleep(5 * kThreeSeconds), 0) << "the house sleeps again";
}

TEST_F(SleepTest, ALandingWakesTheStoreysItShakesNotTheWholeHouse) {
    ASSERT_GE(StepsUntilAsleep(kThreeSeconds), 0);
    BodyDesc falling = HullHouse::Block(kBlocks);
    falling.position.y = TopY() + 0.3f;
    const BodyHandle dropped = Add(falling);
    const Vec3 groundFloor = world.Position(blocks[0]);
    int top = 0, bottom = 0;  // wake-ups seen in the top and the bottom storey
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (int b = 0; b < HullHouse::kBlocksPerStorey; ++b) {
            // These sums count blocks times steps: a block awake for ten steps adds 10. The bottom
            // sum is 0 only if none of the ground floor was awake after any of the 60 steps.
            bottom += !world.IsSleeping(blocks[size_t(b)]);
            top += !world.IsSleeping(blocks[size_t(kBlocks - 1 - b)]);
        }
    }
    EXPECT_GT(top, 0) << "the storey it lands on wakes";
    EXPECT_EQ(bottom, 0) << "the ground floor, five storeys down, sleeps on";
    EXPECT_NEAR(world.Position(blocks[0]).y, groundFloor.y, 1e-4f);
    EXPECT_LT(world.Position(dropped).y, falling.position.y - 0.2f) << "it rests on the house";
}

TEST_F(SleepTest, MovingTheFoundationWakesAndCarriesTheHouse) {
    struct Case {
        const char* name;
        bool teleport;
    } cases[] = {{"moved", false}, {"teleported", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case starts from the house the first one raised, so it has to settle again
        // and its height is read anew.
        ASSERT_GE(StepsUntilAsleep(kThreeSeconds), 0);
        const Vec3 at = world.Position(foundation);
        const float top = TopY();
        const Vec3 raised = at + Vec3(0, 0.02f, 0);
        ASSERT_TRUE((c.teleport ? world.SetPose(foundation, raised, kIdentity)
                                : world.MovePose(foundation, raised, kIdentity))
                        .Ok());
        Steps(1);
        EXPECT_FALSE(world.IsSleeping(foundation));
        EXPECT_GT(Awake(), 0) << "the blocks resting on it wake";
        Steps(30);
        // The tolerance is half the lift of 0.02, so a house that stayed behind fails.
        EXPECT_NEAR(TopY(), top + 0.02f, 0.01f) << "the house rides up with it";
    }
}

TEST_F(SleepTest, PosesThatChangeNothingWakeNobody) {
    ASSERT_GE(StepsUntilAsleep(kThreeSeconds), 0);
    // The pose is read back from the world rather than worked out, so setting it again is no
    // change at all.
    const Vec3 at = world.Position(foundation);
    const Quat turn = world.Rotation(foundation);
    const std::vector<ColliderDesc> shape = HullHouse::Block(0).colliders;
    // Far above the house, a kinematic body moved every step, as the crane carries a block.
    const BodyHandle carried = Add(BoxBody({0, 40, 0}, Vec3(0.5f), BodyType::Kinematic));
    struct Case {
        const char* name;
        // The callback gets the step number and runs before each step; only the carried body uses
        // the number.
        std::function<Result<void>(int)> act;
    } cases[] = {
        {"foundation set where it is", [&](int) { return world.SetPose(foundation, at, turn); }},
        {"foundation moved where it is", [&](int) { return world.MovePose(foundation, at, turn); }},
        {"block given its own shape",
         [&](int) { return world.SetShape(blocks[0], shape, Vec3(1)); }},
        {"a far body carried",
         [&](int i) {
             // 0.01 a step is 0.5 per second, well away from the house at y = 40.
             return world.SetPose(carried, {0.01f * float(i), 40, 0}, kIdentity);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(c.act(i).Ok());
            Steps(1);
        }
        EXPECT_EQ(Awake(), 0);
        EXPECT_TRUE(world.IsSleeping(foundation));
    }
    EXPECT_FALSE(world.IsSleeping(carried)) << "a body moved every step stays awake";
}

// Speeds that flicker about a resting place count as rest; a steady slow motion does not,
// though it stays under the jitter allowance, and one under the sleep speeds still sleeps.
TEST(SleepRule, SteadyMotionKeepsABodyAwake) {
    // The names put the limits at 0.1 for drifting and 6 degrees per second for turning: 0.2 and
    // 12 are twice that, and 0.05 is under.
    struct Case {
        const char* name;
        Vec3 velocity;
        Vec3 degreesPerSecond;
        bool sleeps;
    } cases[] = {
        {"drifting at twice the sleep speed", {0.2f, 0, 0}, Vec3(0), false},
        {"turning at twice the sleep speed", Vec3(0), {0, 12, 0}, false},
        {"drifting under the sleep speed", {0.05f, 0, 0}, Vec3(0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world(ZeroGravity());
        BodyDesc desc = BoxBody(Vec3(0), Vec3(0.5f), BodyType::Dynamic);
        // Without gravity and angular drag the given turning speed is not worn down, so the body
        // is not slowed into sleep.
        desc.angularDrag = 0;
        const BodyHandle body = world.CreateBody(desc).Value();
        ASSERT_TRUE(world.SetLinearVelocity(body, c.velocity).Ok());
        ASSERT_TRUE(world.SetAngularVelocity(body, c.degreesPerSecond).Ok());
        for (int i = 0; i < 150; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
        EXPECT_EQ(world.IsSleeping(body), c.sleeps);
    }
}

}  // namespace
}  // namespace engine::test
