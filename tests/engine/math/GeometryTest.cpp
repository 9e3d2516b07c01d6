/*
 * Checks planes, axis-aligned boxes, rays and 2D rectangles against cases worked by hand. Many
 * cases sit on a boundary, such as a point on a face, boxes that touch, or a ray that runs
 * parallel to a plane or along an edge, because that is where a changed comparison shows first.
 */
#include <gtest/gtest.h>

#include "MathAsserts.h"

namespace engine {
namespace {

using test::Near;

TEST(Plane, DistanceAndSide) {
    const Plane p({0, 2, 0}, {0, 3, 0});  // normal normalised by the constructor
    EXPECT_TRUE(Near(p.normal, vec3::Up));
    // The stored distance is minus the dot of normal and point, here -3. A point's signed distance
    // adds it to the dot with the normal, so y = 5 gives 5 - 3 = 2.
    EXPECT_FLOAT_EQ(p.distance, -3);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({7, 5, -1}), 2);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 1, 0}), -2);
    EXPECT_TRUE(p.GetSide({0, 4, 0}));
    EXPECT_FALSE(p.GetSide({0, 2, 0}));
}

TEST(Plane, RaycastHitParallelBehind) {
    const Plane ground(vec3::Up, vec3::Zero);
    // The direction (3, -4, 0) normalises to (0.6, -0.8, 0), so from y = 4 the plane is met after
    // 4 / 0.8 = 5 units. A miss writes enter too: 0 when parallel, a negative distance when the
    // plane lies behind.
    const struct {
        Ray ray;
        bool hit;
        float enter;
    } cases[] = {
        {Ray({0, 5, 0}, {0, -1, 0}), true, 5},
        {Ray({1, 4, 1}, {0, -2, 0}), true, 4},  // direction normalised
        {Ray({0, -2, 0}, {0, 1, 0}), true, 2},  // from underneath
        {Ray({0, 4, 0}, {3, -4, 0}), true, 5},
        {Ray({0, 5, 0}, {1, 0, 0}), false, 0},   // parallel
        {Ray({0, 5, 0}, {0, 1, 0}), false, -5},  // behind
    };
    for (const auto& c : cases) {
        // No case expects 123, so a miss that left enter unwritten would fail.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    float enter = 0;
    ASSERT_TRUE(ground.Raycast(Ray({0, 4, 0}, {3, -4, 0}), enter));
    EXPECT_TRUE(Near(Ray({0, 4, 0}, {3, -4, 0}).GetPoint(enter), {3, 0, 0}));
}

TEST(Bounds, GrowsToIncludePointsAndBoxes) {
    Bounds b;  // a point at the origin, which stays included
    b.Encapsulate(Vec3(2, 3, -1));
    EXPECT_TRUE(Near(b.Min(), {0, 0, -1}));
    EXPECT_TRUE(Near(b.Max(), {2, 3, 0}));
    b.Encapsulate(Vec3(1, 1, -0.5f));  // already inside: no change
    EXPECT_TRUE(Near(b.Size(), {2, 3, 1}));
    // The arguments are centre and full size, so this box spans 4 to 6 in x and -1 to 1 in y and
    // z.
    b.Encapsulate(Bounds({5, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.Min(), {0, -1, -1}));
    EXPECT_TRUE(Near(b.Max(), {6, 3, 1}));
    // The amount is added to the whole size, not to each side: (6, 4, 2) becomes (8, 6, 4) around
    // the same centre.
    b.Expand(2);
    EXPECT_TRUE(Near(b.Size(), {8, 6, 4}));
    EXPECT_TRUE(Near(b.center, {3, 1, 0}));
}

TEST(Bounds, ContainsIntersectsClosest) {
    Bounds b;
    b.SetMinMax({-1, -1, -1}, {1, 1, 1});
    EXPECT_TRUE(b.Contains({1, 0, -1}));  // faces count
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(Near(b.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1}));
}

TEST(Bounds, IntersectRay) {
    // The box spans 4 to 6 in z and -1 to 1 in x and y, so a ray from the origin along z enters at
    // 4.
    const Bounds b({0, 0, 5}, {2, 2, 2});
    const struct {
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {Ray(vec3::Zero, vec3::Forward), true, 4},
        {Ray({0, 0, 5}, vec3::Right), true, 0},  // starts inside
        {Ray(vec3::Zero, -vec3::Forward), false, 0},
        {Ray({2, 0, 0}, vec3::Forward), false, 0},  // parallel, outside the x slab
        {Ray({1, 1, 0}, vec3::Forward), true, 4},   // along an edge
        {Ray({-3, 0, 5}, {1, 0, 0}), true, 2},
    };
    for (const auto& c : cases) {
        float distance = -1;
        EXPECT_EQ(b.IntersectRay(c.ray, &distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    // Position and size give x from 10 to 110 and y from 20 to 70. The low edges belong to the
    // rectangle and the high ones do not.
    const Rect r(10, 20, 100, 50);
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{50, 40}, true},  {{10, 20}, true},    {{110, 40}, false},
        {{50, 70}, false}, {{9.9f, 40}, false}, {{109.9f, 69.9f}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));  // shares the right edge only
    EXPECT_TRUE(Near(Vec3(r.Center(), 0), {60, 45, 0}));
}

}  // namespace
}  // namespace engine
