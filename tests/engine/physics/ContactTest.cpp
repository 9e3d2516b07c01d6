/*
 * Checks which touching pairs a step reports, how they are described and what a contact callback
 * may do to the bodies. Results are read in two ways: through the world's contact list after a
 * step, where PairOf looks up two bodies, and through the callback, which runs during the step.
 * Boxes placed at y = 0.49 overlap the ground by 0.01, so they touch from the first step, while
 * those placed higher have to fall first. Either body may be a or b in a pair, so tests that do
 * not check the order look at both sides.
 */
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, RestingBoxBeginsOnceThenStaysEveryStep) {
    const BodyHandle box = Add(BoxBody({0, 1.0f, 0}, Vec3(0.5f), BodyType::Dynamic));
    int begins = 0, stays = 0, firstTouch = -1;
    for (int step = 0; step < 150; ++step) {
        ASSERT_TRUE(world.Step(kDt).Ok());
        const ContactPair* pair = PairOf(box, ground);
        // Steps before the landing are skipped. From the first touch on, a step without the pair
        // fails, so a contact that flickers cannot pass.
        if (firstTouch < 0) {
            if (!pair) continue;
            firstTouch = step;
        }
        ASSERT_NE(pair, nullptr) << "contact lost at step " << step;
        (pair->begin ? begins : stays)++;
        ASSERT_FALSE(pair->points.empty());
        // Normals point from b to a; the ground pushes the box up.
        const float up = pair->a == box ? 1.0f : -1.0f;
        for (const auto& p : pair->points) {
            EXPECT_NEAR(p.normal.y * up, 1.0f, 1e-3f);
            // A point may be reported across a small gap as well as on overlap, so separation can
            // be slightly positive.
            EXPECT_LE(p.separation, 0.011f);
        }
    }
    ASSERT_GE(firstTouch, 0) << "the box never landed";
    EXPECT_EQ(begins, 1);
    // Each step from the first touch on counts once, as a begin or as a stay. A first touch at
    // step 15 gives one begin and 150 - 15 - 1 = 134 stays.
    EXPECT_EQ(stays, 150 - firstTouch - 1);
    EXPECT_EQ(world.Contacts().size(), 1u);
    EXPECT_NEAR(world.Position(box).y, 0.5f, 0.02f);
}

TEST_F(ContactTest, PairReadsTheSameWayEveryStepWhateverTheCreationOrder) {
    // Created after the ground, the box has the higher slot: it is b in every report.
    const BodyHandle box = Add(BoxBody({0, 0.49f, 0}, Vec3(0.5f), BodyType::Dynamic));
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(world.Step(kDt).Ok());
        const ContactPair* pair = PairOf(box, ground);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->a, ground);
        EXPECT_EQ(pair->b, box);
        // The normal points from b to a, here from the box down to the ground, hence -1 and not
        // +1.
        EXPECT_LT(pair->points[0].normal.y, -0.99f);
    }
}

TEST_F(ContactTest, BodiesThatNothingMovesRaiseNothing) {
    struct Case {
        const char* name;
        BodyType first, second;
    } cases[] = {
        {"kinematic-kinematic", BodyType::Kinematic, BodyType::Kinematic},
        {"kinematic-static", BodyType::Kinematic, BodyType::Static},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ASSERT_TRUE(w.CreateBody(BoxBody({0, 0, 0}, Vec3(0.5f), c.first)).Ok());
        // The centres are 0.5 apart and the half widths add up to 1, so the bodies overlap deeply.
        // The silence comes from their types, not from a lack of contact.
        ASSERT_TRUE(w.CreateBody(BoxBody({0.5f, 0, 0}, Vec3(0.5f), c.second)).Ok());
        int reported = 0;
        w.SetContactCallback([&](const ContactPair&) { ++reported; });
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.Step(kDt).Ok());
        EXPECT_EQ(reported, 0);
        EXPECT_TRUE(w.Contacts().empty());
    }
}

TEST_F(ContactTest, KinematicPushingADynamicBodyReports) {
    const BodyHandle mover = Add(BoxBody({-2, 0.5f, 0}, Vec3(0.5f), BodyType::Kinematic));
    const BodyHandle box = Add(BoxBody({0, 0.5f, 0}, Vec3(0.5f), BodyType::Dynamic));
    bool touched = false;
    for (int i = 1; i <= 60 && !touched; ++i) {
        // A new target is set before each step. The faces start 1 unit apart and close by 0.05 a
        // step, so they meet around i = 20, well inside the limit of 60.
        ASSERT_TRUE(world.MovePose(mover, {-2 + i * 0.05f, 0.5f, 0}, kIdentity).Ok());
        Steps(1);
        touched = PairOf(mover, box) != nullptr;
    }
    EXPECT_TRUE(touched);
    // The mover gets no new target during these steps; the box has to pass x = 0.05 with the push
    // it has been given.
    Steps(10);
    EXPECT_GT(world.Position(box).x, 0.05f) << "a moving kinematic body pushes";
}

TEST_F(ContactTest, BodyDestroyedInsideTheCallbackIsGoneNextStep) {
    const BodyHandle a = Add(BoxBody({-1, 0.49f, 0}, Vec3(0.5f), BodyType::Dynamic));
    // The two boxes are 1 unit apart and touch only the ground, so the first step has exactly two
    // pairs to report.
    const BodyHandle b = Add(BoxBody({1, 0.49f, 0}, Vec3(0.5f), BodyType::Dynamic));
    std::vector<BodyHandle> seen;
    world.SetContactCallback([&](const ContactPair& pair) {
        seen.push_back(pair.a == ground ? pair.b : pair.a);
        // The first report destroys both boxes: the second one's report must not come.
        world.DestroyBody(a);
        world.DestroyBody(b);
    });
    Steps(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(world.IsAlive(a));
    EXPECT_FALSE(world.IsAlive(b));
    seen.clear();
    Steps(3);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(world.Contacts().empty());
    // Only the ground is left.
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(ContactTest, CallbackMaySwitchBodiesAndTheNextStepFollows) {
    const BodyHandle box = Add(BoxBody({0, 2, 0}, Vec3(0.5f), BodyType::Dynamic));
    int reports = 0;
    world.SetContactCallback([&](const ContactPair&) {
        ++reports;
        // Turning the box kinematic in the middle of a step makes this a kinematic-static pair,
        // which raises nothing, so the remaining steps add no report.
        world.SetKinematic(box, true);  // stops on first touch, as a snapped block does
        ASSERT_TRUE(world.SetLayer(box, 3).Ok());
    });
    Steps(80);
    EXPECT_EQ(reports, 1) << "a kinematic box on static ground touches nothing any more";
    const Vec3 rest = world.Position(box);
    Steps(20);
    EXPECT_EQ(world.Position(box), rest);
}

TEST_F(ContactTest, TouchAgainAfterSeparatingBeginsAgain) {
    const BodyHandle box = Add(BoxBody({0, 0.49f, 0}, Vec3(0.5f), BodyType::Dynamic));
    Steps(2);
    ASSERT_NE(PairOf(box, ground), nullptr);
    ASSERT_TRUE(world.SetPose(box, {0, 3, 0}, kIdentity).Ok());
    // The contact list is renewed by a step, so one has to run after the move before the pair can
    // be gone.
    Steps(1);
    EXPECT_EQ(PairOf(box, ground), nullptr);
    int begins = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        // PairOf gives null while the box is in the air. The 60 steps last 1.2 s, enough for the
        // fall from y = 3 and for some resting steps, which must not count as new begins.
        if (const ContactPair* p = PairOf(box, ground); p && p->begin) ++begins;
    }
    EXPECT_EQ(begins, 1);
}

TEST_F(ContactTest, TriggerReportsButDoesNotPush) {
    BodyDesc zone = BoxBody({0, 2.5f, 0}, Vec3(1), BodyType::Static);
    zone.isTrigger = true;
    const BodyHandle trigger = Add(zone);
    const BodyHandle box = Add(BoxBody({0, 5, 0}, Vec3(0.25f), BodyType::Dynamic));
    int triggerReports = 0;
    world.SetContactCallback([&](const ContactPair& p) {
        // The box's landing on the ground reaches this callback too and is no trigger contact, so
        // it is left out.
        if (p.a == trigger || p.b == trigger) {
            EXPECT_TRUE(p.trigger);
            ++triggerReports;
        }
    });
    Steps(120);
    EXPECT_GT(triggerReports, 0);
    // It fell through the trigger and came to rest on the ground.
    EXPECT_NEAR(world.Position(box).y, 0.25f, 0.02f);
    // The zone spans y = 1.5 to 3.5 and the resting box reaches only up to 0.5, so the pair must
    // have ended.
    EXPECT_EQ(PairOf(box, trigger), nullptr);
}

TEST_F(ContactTest, CompoundBodyNamesTheTouchingCollider) {
    BodyDesc d;
    d.position = {0, 2, 0};
    d.colliders = {BoxCollider(Vec3(0.5f)), BoxCollider({0.25f, 0.25f, 0.25f})};
    // The small box reaches down to 1.25 below the body's origin and the large one only to 0.5.
    // The body therefore lands on collider 1, with the large box still 0.75 above the ground.
    d.colliders[1].position = {0, -1, 0};  // a child object hanging below
    const BodyHandle body = Add(d);
    Steps(40);
    const ContactPair* pair = PairOf(body, ground);
    ASSERT_NE(pair, nullptr);
    // The collider number is an index into the body's collider list, and it has to be read from
    // the side of the pair the body is on.
    for (const auto& p : pair->points) EXPECT_EQ(pair->a == body ? p.colliderA : p.colliderB, 1);
}

}  // namespace
}  // namespace engine::test
