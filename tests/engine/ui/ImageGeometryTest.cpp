/*
 * Checks the triangles of filled images and the clipping of quads and meshes directly, with no
 * canvas or frame involved. Three measures recur: the signed area shows that the right share is
 * covered, a bounds check shows that no vertex strays, and comparing uvs with positions shows that
 * the picture is cut and not stretched. The fill tests run over a shared table of methods, origins
 * and directions, and the mesh clipping test uses radial fills as its input, so it relies on those
 * being right.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtil.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RectClipper.h"

namespace engine {
namespace {

using enginetest::MeshArea;

const Rect kImage{10, 20, 200, 80};  // not square: the radial fill must still share it fairly

// One way of filling, without the amount, so that a test can run the same way at several amounts.
struct FillCase {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
};

const FillCase kFills[] = {
    {FillMethod::Horizontal, FillOrigin::Left, true},
    {FillMethod::Horizontal, FillOrigin::Right, true},
    {FillMethod::Vertical, FillOrigin::Bottom, true},
    {FillMethod::Vertical, FillOrigin::Top, true},
    {FillMethod::Radial360, FillOrigin::Top, true},
    {FillMethod::Radial360, FillOrigin::Top, false},
    {FillMethod::Radial360, FillOrigin::Left, true},
    {FillMethod::Radial360, FillOrigin::Bottom, false},
};

UiMesh Filled(const FillCase& c, float amount) {
    UiMesh mesh;
    // The image is appended to what the mesh already holds, so every call starts from an empty
    // one.
    AppendFilledImage(mesh, kImage, {0, 0}, {1, 1}, Color::White(),
                      {c.method, c.origin, amount, c.clockwise});
    return mesh;
}

bool Inside(const Vec2& p, const Rect& r) {
    // Vertices on an edge may miss it by a rounding error, so the rect is widened a little.
    const float e = 1e-3f;
    return p.x >= r.XMin() - e && p.x <= r.XMax() + e && p.y >= r.YMin() - e && p.y <= r.YMax() + e;
}

TEST(ImageFill, CoversThatShareOfTheArea) {
    const float whole = kImage.width * kImage.height;
    for (const FillCase& c : kFills) {
        for (float amount : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const UiMesh mesh = Filled(c, amount);
            // The whole is 200 * 80 = 16000, so a quarter must give 4000 for radial fills too,
            // though equal angles do not cut equal areas from a rect that is not square. A
            // triangle wound the wrong way would count as negative and lower the sum.
            EXPECT_NEAR(MeshArea(mesh), whole * amount, whole * 1e-4f)
                << "method " << static_cast<int>(c.method) << " origin "
                << static_cast<int>(c.origin) << " amount " << amount;
            for (const UiVertex& v : mesh.vertices) EXPECT_TRUE(Inside(v.position, kImage));
        }
    }
}

TEST(ImageFill, OutOfRangeAmountsClamp) {
    const FillCase radial{FillMethod::Radial360, FillOrigin::Top, true};
    EXPECT_TRUE(Filled(radial, -0.5f).Empty());
    // Not a number compares false with everything and can slip through a plain clamp; it has to
    // end as an empty fill.
    EXPECT_TRUE(Filled(radial, std::nanf("")).Empty());
    EXPECT_NEAR(MeshArea(Filled(radial, 7)), kImage.width * kImage.height, 1e-2f);
}

// Every vertex keeps the uv it has in the whole image, so the picture is cut, not squeezed.
TEST(ImageFill, UvsFollowPositions) {
    // The v coordinate runs downwards, from 0.9 to 0.1, so the cut has to work with a negative
    // span.
    const Vec2 uvMin{0.2f, 0.9f}, uvMax{0.6f, 0.1f};  // a sprite stored top row first
    for (const FillCase& c : kFills) {
        UiMesh mesh;
        AppendFilledImage(mesh, kImage, uvMin, uvMax, Color::Red(),
                          {c.method, c.origin, 0.4f, c.clockwise});
        ASSERT_FALSE(mesh.Empty());
        for (const UiVertex& v : mesh.vertices) {
            const Vec2 f = (v.position - Vec2{kImage.x, kImage.y}) / kImage.Size();
            // A vertex halfway across and halfway up, for example, must have the uv {0.4, 0.5}.
            const Vec2 expected = uvMin + (uvMax - uvMin) * f;
            EXPECT_NEAR(v.uv.x, expected.x, 1e-4f);
            EXPECT_NEAR(v.uv.y, expected.y, 1e-4f);
            EXPECT_EQ(v.color, Color::Red());
        }
    }
}

TEST(ImageFill, RadialDirectionPicksTheSide) {
    // A quarter from the top, clockwise, is the upper right quadrant; counter-clockwise the
    // upper left one.
    for (bool clockwise : {true, false}) {
        const UiMesh mesh = Filled({FillMethod::Radial360, FillOrigin::Top, clockwise}, 0.25f);
        for (const UiVertex& v : mesh.vertices) {
            // The centre is {110, 60}. Both quarters lie above it, and the direction decides on
            // which side of x = 110.
            EXPECT_GE(v.position.y, kImage.Center().y - 1e-3f);
            if (clockwise)
                EXPECT_GE(v.position.x, kImage.Center().x - 1e-3f);
            else
                EXPECT_LE(v.position.x, kImage.Center().x + 1e-3f);
        }
    }
}

TEST(RectMask, ClipsQuadsAndTheirUvs) {
    const Rect mask{0, 0, 100, 100};
    // The quad spans x 50 to 150 and y -50 to 50, so the mask cuts off its right half and its
    // bottom half. With v running from 1 down to 0, losing the bottom moves uvMin.y to 0.5 and
    // leaves uvMax.y at 0.
    UiQuad quad{{50, -50, 100, 100}, {0, 1}, {1, 0}, Color::White(), 3};
    ASSERT_TRUE(ClipQuad(quad, mask));
    EXPECT_EQ(quad.rect, Rect(50, 0, 50, 50));
    EXPECT_NEAR(quad.uvMin.x, 0, 1e-6f);
    EXPECT_NEAR(quad.uvMax.x, 0.5f, 1e-6f);
    EXPECT_NEAR(quad.uvMin.y, 0.5f, 1e-6f);  // the bottom half is gone
    EXPECT_NEAR(quad.uvMax.y, 0, 1e-6f);
    EXPECT_EQ(quad.page, 3);

    UiQuad outside{{100, 0, 10, 10}, {0, 0}, {1, 1}, Color::White(), 0};
    // A quad that is refused keeps its rect, which the copy lets the test check.
    const UiQuad before = outside;
    EXPECT_FALSE(ClipQuad(outside, mask));  // sharing the mask's edge is outside
    EXPECT_EQ(outside.rect, before.rect);

    UiQuad inside{{10, 10, 20, 20}, {0, 0}, {1, 1}, Color::White(), 0};
    ASSERT_TRUE(ClipQuad(inside, mask));
    EXPECT_EQ(inside.rect, Rect(10, 10, 20, 20));
    EXPECT_EQ(inside.uvMax, Vec2(1, 1));
}

TEST(RectMask, ClipsTrianglesToTheOverlap) {
    // The image spans x 10 to 210 and y 20 to 100. A mask ending at x = 110 leaves 100 of its 200
    // width; the window from {60, 40} to {160, 80} lies wholly within it.
    const struct {
        Rect mask;
        float area;
    } cases[] = {
        {{0, 0, 110, 1000}, 100 * 80},         // left half of the image
        {{60, 40, 100, 40}, 100 * 40},         // a window in the middle
        {{-100, -100, 1000, 1000}, 200 * 80},  // all of it
        {{500, 500, 10, 10}, 0},               // none of it
    };
    for (const auto& c : cases) {
        // Two half fans, one each way round, cover the image once with slanted triangles.
        UiMesh whole, clipped;
        for (bool clockwise : {true, false}) {
            AppendFilledImage(whole, kImage, {0, 0}, {1, 1}, Color::White(),
                              {FillMethod::Radial360, FillOrigin::Top, 0.5f, clockwise});
        }
        ClipMesh(whole, c.mask, clipped);
        EXPECT_NEAR(MeshArea(clipped), c.area, 0.5f);
        for (const UiVertex& v : clipped.vertices) {
            EXPECT_TRUE(Inside(v.position, c.mask));
            // The uvs run from 0 to 1 over the image, so the expected uv is simply the vertex's
            // fraction of the way across, including for vertices made by the cut.
            const Vec2 f = (v.position - Vec2{kImage.x, kImage.y}) / kImage.Size();
            EXPECT_NEAR(v.uv.x, f.x, 1e-4f);
            EXPECT_NEAR(v.uv.y, f.y, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace engine
