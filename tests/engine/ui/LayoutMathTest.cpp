/*
 * Checks anchor placement and canvas scaling on plain values, with no scene or frames involved.
 * The RectLayout tests build a RectAnchors, resolve it against a parent rect and compare the
 * result with hand-worked edges; those that edit the anchors first resolve them again afterwards.
 * The CanvasScaler tests set a reference resolution and a mode, then read back the scale and the
 * canvas size for given screens. Y grows upwards throughout, so YMax is the top edge.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectLayout.h"

namespace engine {
namespace {

// Compares component by component with a tolerance, since the anchor arithmetic is in floats. The
// label names the table row that failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// All five arguments are Vec2 and fill RectAnchors by position, so swapping two of them still
// compiles.
RectAnchors Anchors(Vec2 min, Vec2 max, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
    return {min, max, pivot, position, sizeDelta};
}

// The expected rect is a function of the parent, which lets one row be checked against several
// parents.
struct AnchorCase {
    const char* name;
    RectAnchors anchors;
    std::function<Rect(const Rect&)> expected;  // from the parent rect
};

TEST(RectLayout, PlacesChildrenByAnchorsUnderAnyParent) {
    const AnchorCase cases[] = {
        {"stretch with margins", Anchors({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}),
         [](const Rect& p) {
             // The negative size delta takes 20 off the width and 40 off the height. The centred
             // pivot splits that evenly, leaving 10 at each side and 20 above and below.
             return Rect{p.x + 10, p.y + 20, p.width - 20, p.height - 40};
         }},
        {"stretch, pivot in a corner, shifted",
         Anchors({0, 0}, {1, 1}, {0, 1}, {5, -5}, {-20, -40}),
         [](const Rect& p) {
             // The pivot is the child's top-left corner, 5 right of and 5 below the parent's. The
             // child is 40 shorter, so its bottom is at p.y + height - 5 - (height - 40) = p.y +
             // 35.
             return Rect{p.x + 5, p.y + 35, p.width - 20, p.height - 40};
         }},
        {"top-right corner, pivot top-right",
         Anchors({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}),
         [](const Rect& p) {
             // The child's top-right corner sits 10 inside the parent's. Taking off the size as
             // well gives 10 + 100 = 110 and 10 + 50 = 60.
             return Rect{p.XMax() - 110, p.YMax() - 60, 100, 50};
         }},
        {"bottom-left corner, pivot centre",
         Anchors({0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 30}, {40, 20}),
         [](const Rect& p) {
             // The position places the child's centre at (60, 30); half of 40 x 20 comes off to
             // reach the corner.
             return Rect{p.x + 40, p.y + 20, 40, 20};
         }},
        {"centre, pivot at the bottom",
         Anchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {80, 30}),
         [](const Rect& p) {
             // Only x is halved: with pivot y at 0 the child stands on the parent's centre line.
             return Rect{p.Center().x - 40, p.Center().y, 80, 30};
         }},
        {"bottom strip stretched sideways", Anchors({0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-8, 64}),
         [](const Rect& p) {
             // The anchors are apart in x only, so -8 is relative to the parent's width while 64
             // is the height itself.
             return Rect{p.x + 4, p.y + 12, p.width - 8, 64};
         }},
    };
    // The second parent has a negative x and a non-zero y, which exposes arithmetic that forgets
    // the parent's origin.
    const Rect parents[] = {{0, 0, 1080, 1920}, {-360, 50, 720, 1280}};
    for (const Rect& parent : parents) {
        for (const AnchorCase& c : cases) {
            ExpectRect(ChildRect(parent, c.anchors), c.expected(parent), c.name);
            // The local rect is the same rect seen from the child's pivot.
            const Rect local = LocalRect(c.anchors, parent.Size());
            // LocalRect is given only the parent's size, so its result cannot contain the parent's
            // origin. Adding the pivot point brings that back.
            const Vec2 pivot = PivotPoint(parent, c.anchors);
            ExpectRect({local.x + pivot.x, local.y + pivot.y, local.width, local.height},
                       c.expected(parent), c.name);
        }
    }
}

// Pins the child to one edge at a time and checks the gap, the length along that axis, and that
// the other axis has not moved.
TEST(RectLayout, InsetFromEachEdgeKeepsTheOtherAxis) {
    const Rect parent{0, 0, 400, 800};
    struct Case {
        RectEdge edge;
        // Gaps are measured inwards, so a positive inset means inside the parent for each of the
        // four edges.
        std::function<float(const Rect&)> gap;  // distance from the edge to the child
        std::function<float(const Rect&)> length;
    } cases[] = {
        {RectEdge::Left, [&](const Rect& r) { return r.XMin() - parent.XMin(); },
         [](const Rect& r) { return r.width; }},
        {RectEdge::Right, [&](const Rect& r) { return parent.XMax() - r.XMax(); },
         [](const Rect& r) { return r.width; }},
        {RectEdge::Bottom, [&](const Rect& r) { return r.YMin() - parent.YMin(); },
         [](const Rect& r) { return r.height; }},
        {RectEdge::Top, [&](const Rect& r) { return parent.YMax() - r.YMax(); },
         [](const Rect& r) { return r.height; }},
    };
    // The off-centre pivot matters because the position is stored for the pivot: an inset that
    // assumed a centred one would pass the first round and fail the second.
    for (const Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0.2f, 0.9f}}) {
        for (const Case& c : cases) {
            // Rebuilt for each case because the inset call edits it in place. It starts stretched
            // and shifted, so the untouched axis has a position and size worth preserving: with
            // the centred pivot, x is 200 + 3 - 195 = 8.
            RectAnchors a = Anchors({0, 0}, {1, 1}, pivot, {3, 7}, {-10, -10});
            const Rect before = ChildRect(parent, a);
            // With a 400 wide parent, Left should give x from 50 to 170 and Right x from 230 to
            // 350.
            SetInsetAndSizeFromParentEdge(a, c.edge, 50, 120);
            const Rect after = ChildRect(parent, a);
            EXPECT_NEAR(c.gap(after), 50, 1e-3f) << static_cast<int>(c.edge);
            EXPECT_NEAR(c.length(after), 120, 1e-3f) << static_cast<int>(c.edge);
            const bool vertical = c.edge == RectEdge::Bottom || c.edge == RectEdge::Top;
            if (vertical) {
                EXPECT_NEAR(after.x, before.x, 1e-3f);
                EXPECT_NEAR(after.width, before.width, 1e-3f);
            } else {
                EXPECT_NEAR(after.y, before.y, 1e-3f);
                EXPECT_NEAR(after.height, before.height, 1e-3f);
            }
        }
    }
}

// The anchors span half of the 300 width, 150, so a width of 90 needs a size delta of -60.
// Vertically they span the full 500, so 40 needs -460. Both sizes are read after both calls, which
// also shows that the second leaves the first axis alone.
TEST(RectLayout, SizeWithCurrentAnchorsHoldsForThatParent) {
    const Vec2 parent{300, 500};
    RectAnchors a = Anchors({0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SetSizeWithCurrentAnchors(a, RectAxis::Horizontal, 90, parent);
    SetSizeWithCurrentAnchors(a, RectAxis::Vertical, 40, parent);
    EXPECT_NEAR(RectSize(a, parent).x, 90, 1e-4f);
    EXPECT_NEAR(RectSize(a, parent).y, 40, 1e-4f);
    EXPECT_EQ(a.anchorMin, Vec2(0.25f, 0));  // anchors untouched
}

// The screen point is in pixels and the parent in canvas units, so the scale has to be divided
// out: at 2.5 the pivot belongs at (293.2, 204.8). Multiplying back must return the original point
// wherever the anchor is.
TEST(RectLayout, PivotLandsOnTheScreenPoint) {
    const Rect parentInCanvas{100, 200, 500, 300};
    for (float scale : {1.0f, 2.5f}) {
        for (const Vec2 anchor : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 0.3f}}) {
            RectAnchors a = Anchors(anchor, anchor, {0.3f, 0.8f}, {0, 0}, {40, 40});
            const Vec2 screen{733, 512};
            SetPivotAtScreenPoint(a, parentInCanvas, screen, scale);
            const Vec2 landed = PivotPoint(parentInCanvas, a) * scale;
            EXPECT_NEAR(landed.x, screen.x, 1e-3f);
            EXPECT_NEAR(landed.y, screen.y, 1e-3f);
        }
    }
}

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    CanvasScaler scaler;
    ASSERT_TRUE(scaler.SetReferenceResolution({1080, 1920}));
    // Twice the reference width at the reference height: width says 2, height says 1.
    const Vec2 screen{2160, 1920};
    // Match 0 follows the width and 1 the height. Halfway, the logs to base 2 are 1 and 0, their
    // mean is 0.5, and 2 to that power is about 1.414; a plain average would give 1.5.
    const struct { float match, scale; } cases[] = {{0, 2}, {0.5f, std::sqrt(2.0f)}, {1, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(scaler.SetMatchWidthOrHeight(c.match));
        EXPECT_NEAR(scaler.ScaleFactor(screen), c.scale, 1e-5f) << c.match;
        const Vec2 canvas = scaler.CanvasSize(screen);
        // Canvas size times scale must give the screen back; at match 0 that is 1080 x 960 times
        // 2.
        EXPECT_NEAR(canvas.x * c.scale, screen.x, 1e-2f);
        EXPECT_NEAR(canvas.y * c.scale, screen.y, 1e-2f);
    }
    // Halving the screen both ways halves the scale whatever the match.
    EXPECT_NEAR(scaler.ScaleFactor({540, 960}), 0.5f, 1e-5f);
}

// Expand keeps the whole reference in view on every phone and tablet shape; shrink keeps the
// canvas inside the reference.
TEST(CanvasScaler, ExpandAndShrinkFitTheReferenceOnEveryScreenShape) {
    CanvasScaler scaler;
    ASSERT_TRUE(scaler.SetReferenceResolution({1080, 1920}));
    // Expand uses the smaller of the two ratios and Shrink the larger. For 1536 x 2048 they are
    // about 1.422 and 1.067: dividing by 1.067 gives 1440 x 1920, by 1.422 gives 1080 x 1440.
    const struct {
        Vec2 screen, expanded, shrunk;
    } cases[] = {
        {{540, 960}, {1080, 1920}, {1080, 1920}},   // the reference shape, smaller
        {{1080, 2400}, {1080, 2400}, {864, 1920}},  // taller: more height
        {{1440, 3200}, {1080, 2400}, {864, 1920}},
        {{1536, 2048}, {1440, 1920}, {1080, 1440}},  // a tablet: more width
    };
    for (const auto& c : cases) {
        scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
        const Vec2 expanded = scaler.CanvasSize(c.screen);
        EXPECT_NEAR(expanded.x, c.expanded.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(expanded.y, c.expanded.y, 0.5f) << c.screen.x << "x" << c.screen.y;
        scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
        const Vec2 shrunk = scaler.CanvasSize(c.screen);
        EXPECT_NEAR(shrunk.x, c.shrunk.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(shrunk.y, c.shrunk.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasScaler, RejectsBadValuesAndKeepsTheOldOnes) {
    CanvasScaler scaler;
    // Read from the scaler instead of written out, so the test holds whatever the default is.
    const Vec2 reference = scaler.ReferenceResolution();
    const Result<void> size = scaler.SetReferenceResolution({0, 100});
    ASSERT_FALSE(size);
    EXPECT_NE(size.ErrorMessage().find("reference resolution"), std::string::npos);
    EXPECT_EQ(scaler.ReferenceResolution(), reference);
    const Result<void> match = scaler.SetMatchWidthOrHeight(1.5f);
    ASSERT_FALSE(match);
    EXPECT_NE(match.ErrorMessage().find("1.5"), std::string::npos);
    // NaN compares false with everything, so a check for "below 0 or above 1" alone would let it
    // through.
    EXPECT_FALSE(scaler.SetMatchWidthOrHeight(std::nanf("")));
    // Still the default after two rejected values.
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 0);
    EXPECT_FALSE(scaler.SetConstantScaleFactor(-2));
    // A screen with no area scales by 1 instead of dividing by zero.
    EXPECT_EQ(scaler.ScaleFactor({0, 0}), 1);
    scaler.SetMode(CanvasScaler::Mode::ConstantPixelSize);
    ASSERT_TRUE(scaler.SetConstantScaleFactor(3));
    // In this mode the screen size plays no part, so an arbitrary one will do.
    EXPECT_EQ(scaler.ScaleFactor({123, 456}), 3);
}

}  // namespace
}  // namespace engine
