/*
 * Checks how a mouse record turns pointer positions into world positions, world deltas and physics
 * hits through a camera. HeldRecord supplies a record whose previous position and live pointer
 * position differ, and the queries work on one or both of these points. The camera is passed in,
 * found by the record itself, or absent, in which case each query logs an error and gives its
 * fallback result. Error lines are gathered in `errors`, so a test can tell a plain miss from a
 * missing camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "framework/input/InputController.h"
#include "framework/util/CameraHelpers.h"
#include "support/WorldFixture.h"

using namespace dravent;
using engine::Vec2;
using engine::Vec3;

namespace {

// An orthographic camera at z = -10 looking along +z over a 540 x 960 screen: 96 pixels are one
// world unit, and the screen's centre looks at the origin.
constexpr float kPixelsPerUnit = 960.0f / 10.0f;
const Vec2 kCentre{270, 480};

class MouseDataCamera : public enginetest::WorldFixture {
protected:
    MouseDataCamera() : input(world.AddModule<engine::Input>()) {
        // A development run, in which the framework's log writes to the platform log.
        engine::AppOptions options;
        options.dev = true;
        world.AddModule<engine::Application>(options);
        world.AddModule<engine::Physics>();
        controller = &Make("InputController").AddComponent<InputController>();
        // Keeps errors only, so lines of other levels do not disturb the counts the tests compare.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
    }
    // An unregistered camera has to be passed to the query; the CameraHelpers component is what
    // lets a record find the camera by itself.
    engine::Camera& MakeCamera(bool registered) {
        engine::SceneObject& object = Make("Camera");
        object.GetTransform().SetPosition({0, 0, -10});
        engine::Camera& camera = object.AddComponent<engine::Camera>();
        camera.SetOrthographic(true);
        // Half the height of the view: 5 units up and 5 down make the 10 that kPixelsPerUnit
        // divides 960 by.
        camera.SetOrthographicSize(5);
        if (registered) object.AddComponent<CameraHelpers>();
        return camera;
    }
    void MakeBox(const Vec3& at) {
        engine::SceneObject& box = Make("Box");
        box.GetTransform().SetPosition(at);
        box.AddComponent<engine::BoxCollider>();
    }
    // Starts with a new press, so a test that needs a second record first releases the pointer and
    // runs a frame.
    MouseData HeldRecord(Vec2 from, Vec2 to) {
        input.InjectPointer(true, from);
        Frames(2);  // the record now holds `from` as its previous position
        // Taken by value, so the sample of the next frame does not change its previous position.
        MouseData held = controller->GetMouseData();
        input.InjectPointerMove(to);
        Frames(1);  // the platform's pointer is now at `to`
        return held;
    }

    engine::Input& input;
    InputController* controller = nullptr;
    std::vector<std::string> errors;
};

// The pointer moves by (48, 96) pixels, which at 96 pixels per unit is (0.5, 1) in the world. It
// starts at the screen's centre, which maps to the origin, so position and delta come out equal.
TEST_F(MouseDataCamera, WorldPositionAndDeltaOnThePlane) {
    engine::Camera& camera = MakeCamera(false);
    const MouseData held = HeldRecord(kCentre, kCentre + Vec2(48, 96));

    const auto position = held.GetWorldPosition(&camera);
    ASSERT_TRUE(position.has_value());
    EXPECT_NEAR(position->x, 48 / kPixelsPerUnit, 1e-4f);
    EXPECT_NEAR(position->y, 1.0f, 1e-4f);
    EXPECT_NEAR(position->z, 0, 1e-4f);

    const Vec3 delta = held.GetWorldDelta(&camera);
    EXPECT_NEAR(delta.x, 0.5f, 1e-4f);
    EXPECT_NEAR(delta.y, 1.0f, 1e-4f);
    EXPECT_NEAR(delta.z, 0, 1e-4f);

    // A plane the ray runs along is never met.
    const engine::Plane edgeOn(Vec3(1, 0, 0), Vec3(5, 0, 0));
    EXPECT_FALSE(held.GetWorldPosition(&camera, edgeOn).has_value());
    // Missing the plane counts as an ordinary result: the delta falls back to zero and no error is
    // logged.
    EXPECT_EQ(held.GetWorldDelta(&camera, edgeOn), Vec3(0));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MouseDataCamera, TheLastActivatedCameraIsUsedWhenNoneIsGiven) {
    MakeCamera(true);
    const MouseData held = HeldRecord(kCentre, kCentre + Vec2(96, 0));
    const auto position = held.GetWorldPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_NEAR(position->x, 1.0f, 1e-4f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MouseDataCamera, RaycastsHitCollidersUnderThePointer) {
    engine::Camera& camera = MakeCamera(false);
    MakeBox({0, 0, 0});
    // 10 pixels are about 0.1 unit, still on the box, while the 300 used further down are about
    // 3.1 units and well off it.
    MouseData onBox = HeldRecord(kCentre, kCentre + Vec2(10, 0));
    engine::PhysicsHit hit, previous, current;
    EXPECT_TRUE(onBox.GetRaycastHit(hit, &camera));
    // The ray comes from z = -10 and meets the near face, half a unit in front of the box's
    // centre.
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_TRUE(onBox.GetRaycastHits(previous, current, &camera));
    EXPECT_NE(previous.collider, nullptr);
    EXPECT_NE(current.collider, nullptr);

    input.InjectPointer(false, kCentre);
    Frames(1);
    // From the box to empty space: the previous ray hits, the current one misses.
    MouseData offBox = HeldRecord(kCentre, kCentre + Vec2(300, 0));
    EXPECT_FALSE(offBox.GetRaycastHit(hit, &camera));
    // `hit` still held the box from the successful cast above, so a miss has to clear it.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(offBox.GetRaycastHits(previous, current, &camera));
    EXPECT_NE(previous.collider, nullptr);
    EXPECT_EQ(current.collider, nullptr);

    input.InjectPointer(false, kCentre);
    Frames(1);
    // From empty space onto the box: the previous ray misses, so the current one is not cast.
    MouseData ontoBox = HeldRecord(kCentre + Vec2(300, 0), kCentre);
    EXPECT_FALSE(ontoBox.GetRaycastHits(previous, current, &camera));
    EXPECT_EQ(previous.collider, nullptr);
    EXPECT_EQ(current.collider, nullptr);
}

struct MissingCameraCase {
    const char* name;
    // Makes the query and checks its fallback result. The test runs it twice on the same record.
    std::function<void(const MouseData&)> call;
};

class MissingCamera : public MouseDataCamera,
                      public ::testing::WithParamInterface<MissingCameraCase> {};

TEST_P(MissingCamera, LogsCameraNotFoundOncePerCall) {
    const MouseData held = HeldRecord(kCentre, kCentre + Vec2(10, 10));
    // Drops whatever the set-up logged, so the counts below belong to the calls alone.
    errors.clear();
    GetParam().call(held);
    // One error per call, even for the delta, which needs the camera for two points.
    EXPECT_EQ(errors, std::vector<std::string>{"Camera not found"});
    GetParam().call(held);
    // A repeated failure is reported again, not suppressed.
    EXPECT_EQ(errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Input, MissingCamera,
    ::testing::Values(MissingCameraCase{"WorldDeltaIsZero",
                                        [](const MouseData& d) {
                                            EXPECT_EQ(d.GetWorldDelta(), Vec3(0));
                                        }},
                      MissingCameraCase{"WorldPositionIsAPresentZero",
                                        [](const MouseData& d) {
                                            // Without a camera the result is a present zero,
                                            // whereas a plane that is not met gives an empty
                                            // optional.
                                            EXPECT_EQ(d.GetWorldPosition(),
                                                      std::optional<Vec3>(Vec3(0)));
                                        }},
                      MissingCameraCase{"RaycastHitIsFalseAndCleared",
                                        [](const MouseData& d) {
                                            engine::PhysicsHit hit;
                                            // A non-zero value beforehand shows that the failed
                                            // call resets the hit.
                                            hit.distance = 7;
                                            EXPECT_FALSE(d.GetRaycastHit(hit));
                                            EXPECT_EQ(hit.distance, 0);
                                        }},
                      MissingCameraCase{"RaycastHitsIsFalse",
                                        [](const MouseData& d) {
                                            engine::PhysicsHit previous, current;
                                            EXPECT_FALSE(d.GetRaycastHits(previous, current));
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no camera in the world at the first query, so the empty error list shows that the
// previous position is checked before a camera is looked for.
TEST_F(MouseDataCamera, WorldDeltaWithoutAPreviousPositionLooksForNoCamera) {
    const MouseData fresh = controller->GetMouseData();
    EXPECT_EQ(fresh.GetWorldDelta(), Vec3(0));
    engine::PhysicsHit previous, current;
    // A camera is given here, so the false result comes from the missing previous position.
    EXPECT_FALSE(fresh.GetRaycastHits(previous, current, &MakeCamera(false)));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
