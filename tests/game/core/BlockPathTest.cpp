// Swing paths: points per path kind, the pull onto the crane's reach, and the walk's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PathWalk.h"

namespace {

using engine::Vec3;
using game::GameManager;
using game::MovementBlockData;
using game::PathWalk;
using M = game::Enums::BlockMovement;

// Checks each axis on its own and does not stop at the first miss, so a failure shows all the
// wrong components. The label is needed because the reported line is in this helper, not in the
// test that called it.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// One row of the table below. The offsets are in units of spacing, and the test scales them before
// comparing.
struct PathCase {
    M movement;
    Vec3 start;  // offset of point 0 from the centre, for spacing 1
    Vec3 end;    // offset of point 2; unused for two-point kinds
    bool three;
};

// Covers sixteen kinds: eight cross the centre and have three points, eight stop at it and have
// two.
TEST(BlockPath, EveryKindStartsOnItsSideAndPassesTheCentreSecond) {
    // On these paths up and down mean +z and -z, not height; y stays that of the centre. Diagonals
    // are plain sums, so l + u is (-1, 0, 1).
    const Vec3 l{-1, 0, 0}, r{1, 0, 0}, u{0, 0, 1}, d{0, 0, -1};
    const PathCase cases[] = {
        {M::LeftToRight, l, r, true},
        {M::RightToLeft, r, l, true},
        {M::UpToDown, u, d, true},
        {M::DownToUp, d, u, true},
        {M::Diagonal_LeftUpToRightDown, l + u, r + d, true},
        {M::Diagonal_RightUpToLeftDown, r + u, l + d, true},
        {M::Diagonal_RightDownToLeftUp, r + d, l + u, true},
        {M::Diagonal_LeftDownToRightUp, l + d, r + u, true},
        {M::LeftToCenter, l, {}, false},
        {M::RightToCenter, r, {}, false},
        {M::UpToCenter, u, {}, false},
        {M::DownToCenter, d, {}, false},
        {M::Diagonal_LeftUpToCenter, l + u, {}, false},
        {M::Diagonal_RightUpToCenter, r + u, {}, false},
        {M::Diagonal_LeftDownToCenter, l + d, {}, false},
        {M::Diagonal_RightDownToCenter, r + d, {}, false},
    };
    // A centre away from the origin and a spacing other than 1 make a forgotten offset or factor
    // show up. LeftToRight, for example, must run from (0.5, 5, -1) through the centre to (3.5, 5,
    // -1).
    const Vec3 center{2, 5, -1};
    const float spacing = 1.5f;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.movement));
        const std::vector<Vec3> points =
            GameManager::GetPointsMovement(center, spacing, c.movement);
        // Has to stop the test on a wrong count, since the points are indexed right after it.
        ASSERT_EQ(points.size(), c.three ? 3u : 2u);
        ExpectNear(points[0], center + c.start * spacing, "start");
        ExpectNear(points[1], center, "centre");
        if (c.three) ExpectNear(points[2], center + c.end * spacing, "end");
    }
}

// A diagonal moves the full spacing on both axes instead of being normalised, so spacing 2 starts
// 2 * sqrt(2) = 2.83 from the centre.
TEST(BlockPath, DiagonalsReachFartherAndZeroSpacingCollapsesOnTheCentre) {
    const auto diagonal =
        GameManager::GetPointsMovement({0, 0, 0}, 2, M::Diagonal_RightDownToCenter);
    ExpectNear(diagonal[0], {2, 0, -2}, "diagonal start");
    EXPECT_NEAR(engine::Magnitude(diagonal[0]), 2 * std::sqrt(2.0f), 1e-5f);
    for (const Vec3& p : GameManager::GetPointsMovement({0, 5, 0}, 0, M::LeftToRight))
        ExpectNear(p, {0, 5, 0}, "zero spacing");
}

// A point outside the radius is pulled straight toward the centre; one inside stays put. (3, 0, 4)
// is 5 away, so radius 2.5 halves it to (1.5, 0, 2). The centre itself has no direction and must
// come back unchanged.
TEST(BlockPath, PositionByRadiusShortensButNeverLengthens) {
    struct Case {
        Vec3 pos;
        float radius;
        Vec3 expected;
    } cases[] = {
        {{0, -10, 0}, 3, {0, -3, 0}},
        {{0, -10, 0}, 20, {0, -10, 0}},
        {{3, 0, 4}, 2.5f, {1.5f, 0, 2}},
        {{0, 0, 0}, 1, {0, 0, 0}},  // the centre itself
    };
    for (const Case& c : cases)
        ExpectNear(GameManager::GetPositionByRadius(c.pos, {0, 0, 0}, c.radius), c.expected,
                   "by radius");
    // Distance is measured from the given centre, not the origin: the point lies 10 below (1, 10,
    // 0), and keeping 3 of that puts it at y = 7.
    ExpectNear(GameManager::GetPositionByRadius({1, 0, 0}, {1, 10, 0}, 3), {1, 7, 0}, "off origin");
}

// The second argument is the plane's normal. (3, 4, 0) loses its y part, leaving (3, 0, 0), which
// is stretched back to the original length 5. A vector along the normal leaves nothing to stretch,
// hence zero.
TEST(BlockPath, AlignKeepsLengthInThePlaneAndGivesZeroWhenParallel) {
    ExpectNear(GameManager::Align({3, 4, 0}, {0, 1, 0}), {5, 0, 0}, "in plane");
    ExpectNear(GameManager::Align({0, 2, 0}, {0, 1, 0}), {0, 0, 0}, "parallel");
}

// Arguments are the number of path points, the time of one whole sweep, the easings and the rests,
// the last indexed by target point.
MovementBlockData Timing(int count, float duration, std::vector<engine::Ease> curves,
                         std::vector<float> rests) {
    return {count, duration, std::move(curves), std::move(rests)};
}

// A sweep takes 1 s here. In the second path the stretches are 1 and 3 long out of 4, so they get
// 0.25 s and 0.75 s, which keeps the average speed equal.
TEST(BlockPath, StretchesShareTheSweepTimeByLength) {
    struct Case {
        std::vector<Vec3> path;
        float first, second;
    } cases[] = {
        {{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.5f, 0.5f},
        {{{-1, 0, 0}, {0, 0, 0}, {3, 0, 0}}, 0.25f, 0.75f},
    };
    const MovementBlockData data = Timing(3, 1, {engine::Ease::Linear}, {0, 0, 0});
    for (const Case& c : cases) {
        const game::PathStep first = PathWalk::Step(c.path, data, 0, 1);
        // The walk keeps no state of its own: target and direction of one step have to be passed
        // into the next.
        const game::PathStep second = PathWalk::Step(c.path, data, first.target, first.direction);
        EXPECT_NEAR(first.duration, c.first, 1e-5f);
        EXPECT_NEAR(second.duration, c.second, 1e-5f);
    }
}

TEST(BlockPath, WalkTurnsAtTheEndsWithEasingAndRestByTargetIndex) {
    const std::vector<Vec3> three{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    const std::vector<Vec3> two{{-1, 0, 0}, {0, 0, 0}};
    // Two easings for three points force the easing index to wrap, while the rests have one entry
    // per point.
    const MovementBlockData data3 =
        Timing(3, 1, {engine::Ease::InSine, engine::Ease::OutQuad}, {0.1f, 0.2f, 0.3f});
    const MovementBlockData data2 = Timing(2, 1, {engine::Ease::Linear}, {0.4f, 0.5f});
    struct Case {
        const std::vector<Vec3>* path;
        const MovementBlockData* data;
        std::vector<int> visits;
    } cases[] = {
        {&three, &data3, {1, 2, 1, 0, 1, 2}},
        {&two, &data2, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // Both walks start on point 0 heading up the indices; at either end the returned direction
        // flips, which makes the index sequences in the table.
        int index = 0, direction = 1;
        for (int expected : c.visits) {
            const game::PathStep step = PathWalk::Step(*c.path, *c.data, index, direction);
            ASSERT_EQ(step.target, expected);
            EXPECT_EQ(step.ease, c.data->MovementCurves[static_cast<size_t>(expected) %
                                                        c.data->MovementCurves.size()]);
            EXPECT_FLOAT_EQ(step.rest, c.data->DelayWaitSteps[static_cast<size_t>(expected)]);
            index = step.target;
            direction = step.direction;
        }
    }
    // With two easings, the stretches into 0 and 2 share the first one.
    EXPECT_EQ(PathWalk::Step(three, data3, 1, 1).ease, engine::Ease::InSine);
    // The target picks the easing, not the point being left: target 1 gives 1 % 2 = 1, the second
    // easing, and target 2 above gives 2 % 2 = 0.
    EXPECT_EQ(PathWalk::Step(three, data3, 0, 1).ease, engine::Ease::OutQuad);
}

// Three equal points have a total length of 0, so sharing time by length would divide 0 by 0, and
// an empty easing list would make the wrap a modulo by zero. The step must still advance to point
// 1.
TEST(BlockPath, DegeneratePathsAndMissingDataGiveNoTimeInsteadOfNaN) {
    const MovementBlockData none = Timing(3, 1, {}, {});
    const std::vector<Vec3> still{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const game::PathStep step = PathWalk::Step(still, none, 0, 1);
    EXPECT_EQ(step.target, 1);
    EXPECT_EQ(step.duration, 0);
    EXPECT_EQ(step.rest, 0);
    // Two entries are for three points, with durations 2 and 3, so the duration tells which one
    // was found.
    const std::vector<MovementBlockData> datas{Timing(2, 1, {}, {}), Timing(3, 2, {}, {}),
                                               Timing(3, 3, {}, {})};
    ASSERT_NE(PathWalk::FindData(datas, 3), nullptr);
    EXPECT_EQ(PathWalk::FindData(datas, 3)->DurationMovement, 2);  // the first match
    EXPECT_EQ(PathWalk::FindData(datas, 4), nullptr);
}

}  // namespace
