#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

RenderCamera Camera(CameraProjection projection, const Rect& viewport = {0, 0, 1, 1}) {
    RenderCamera c;
    c.position = {1, 2, -10};
    c.rotation = Euler(10, 30, 0);
    c.projection = projection;
    c.fieldOfView = 50;
    c.orthographicSize = 4;
    c.viewport = viewport;
    c.targetSize = {540, 960};
    return c;
}

struct CameraCase {
    const char* name;
    RenderCamera camera;
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraMath, ScreenAndWorldPointsRoundTrip) {
    const RenderCamera& c = GetParam().camera;
    const Rect px = c.PixelRect();
    for (const Vec3 screen : {Vec3(px.x + 10, px.y + 20, 5), Vec3(px.Center(), 30),
                              Vec3(px.XMax() - 1, px.YMax() - 1, 12)}) {
        const Vec3 world = c.ScreenToWorldPoint(screen);
        const Vec3 back = c.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        // The ray through that pixel passes through that point.
        const Ray ray = c.ScreenPointToRay({screen.x, screen.y});
        const Vec3 toPoint = world - ray.origin;
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0,
                    1e-3f * glm::length(toPoint));
        EXPECT_GT(glm::dot(ray.direction, c.Forward()), 0);
    }
}

TEST_P(CameraMath, AxesReadAsOnScreen) {
    const RenderCamera& c = GetParam().camera;
    const Vec3 ahead = c.position + c.Forward() * 10.0f;
    const Vec3 centre = c.WorldToViewportPoint(ahead);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Right of the camera is right on screen, up is up (screen origin bottom left).
    const Vec3 right = c.WorldToViewportPoint(ahead + c.rotation * vec3::Right);
    const Vec3 up = c.WorldToViewportPoint(ahead + c.rotation * vec3::Up);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraMath,
    ::testing::Values(CameraCase{"perspective", Camera(CameraProjection::Perspective)},
                      CameraCase{"orthographic", Camera(CameraProjection::Orthographic)},
                      CameraCase{"perspective_in_a_viewport",
                                 Camera(CameraProjection::Perspective, {0.5f, 0.25f, 0.5f, 0.5f})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMath, ProjectionSizesFollowThePixelRect) {
    RenderCamera c = Camera(CameraProjection::Orthographic, {0, 0, 0.5f, 1});
    EXPECT_EQ(c.PixelWidth(), 270);
    EXPECT_EQ(c.PixelHeight(), 960);
    // Orthographic size is half the height: the top edge is size above the axis.
    const Vec3 top = c.ViewportToWorldPoint({0.5f, 1, 1});
    EXPECT_NEAR(glm::dot(top - c.position, c.rotation * vec3::Up), 4, 1e-4f);
    const Vec3 side = c.ViewportToWorldPoint({1, 0.5f, 1});
    EXPECT_NEAR(glm::dot(side - c.position, c.rotation * vec3::Right), 4 * 270.0f / 960, 1e-4f);
    // Perspective: the vertical field of view spans the height.
    c.projection = CameraProjection::Perspective;
    const Vec3 edge = c.ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_NEAR(Angle(edge - c.position, c.Forward()), 25, 1e-3f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// With a reference shape, views narrower than it keep its horizontal field and see more above
// and below; wider ones keep the vertical field and see more to the sides.
TEST(CameraFit, NarrowViewsKeepTheReferenceWidthOfView) {
    engine::Camera camera;
    camera.SetFieldOfView(60);
    const float reference = 9.0f / 16.0f;
    const float halfWidth = std::tan(30 * kDeg2Rad) * reference;  // at one unit away
    EXPECT_FLOAT_EQ(camera.FittedFieldOfView(9.0f / 21.0f), 60) << "off unless asked for";
    camera.SetReferenceAspect(reference);
    for (const float aspect : {9.0f / 19.5f, 9.0f / 20.0f, 9.0f / 21.0f}) {
        const float fitted = camera.FittedFieldOfView(aspect);
        EXPECT_GT(fitted, 60) << aspect;
        EXPECT_NEAR(std::tan(fitted * 0.5f * kDeg2Rad) * aspect, halfWidth, 1e-5f) << aspect;
    }
    for (const float aspect : {reference, 3.0f / 4.0f, 1.5f})
        EXPECT_NEAR(camera.FittedFieldOfView(aspect), 60, 1e-4f) << aspect;
    // A sliver of a view stays short of a fish-eye.
    EXPECT_LE(camera.FittedFieldOfView(0.01f), 120);
}

}  // namespace
}  // namespace engine
