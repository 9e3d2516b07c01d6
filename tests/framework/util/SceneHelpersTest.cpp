/*
 * Drives a world from the test fixture and checks four helpers: a kept object that passes on frame
 * callbacks and runs routines, a static registry of cameras, shape-drawing calls, and the pass
 * that collects those shapes. The tests build objects with Make, call the static helpers and,
 * where time matters, step the world with Frames. Camera lookups and pending shapes are checked
 * right after the call that changes them, with no frame in between. Shapes reach the tests through
 * Pending until a frame ends, and through LastFrame afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/util/CameraHelpers.h"
#include "framework/util/DebugDrawPass.h"
#include "framework/util/DebugShapes.h"
#include "framework/util/MonoHelpers.h"
#include "support/WorldFixture.h"

using namespace dravent;

namespace {

// A yardstick for physics steps: the world ticks it directly, so its count can be set against
// callbacks forwarded by MonoHelpers.
class PhysicsTickCounter : public engine::Component {
    ENGINE_COMPONENT(PhysicsTickCounter)
public:
    void OnPhysicsTick() override { ++ticks; }
    int ticks = 0;
};

// Counts before it waits, so the first run already makes the count 1. It holds the caller's
// variable by reference, which must therefore live as long as the routine runs.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::WaitFrame{};
    }
}

using MonoHelpersTest = enginetest::WorldFixture;

TEST_F(MonoHelpersTest, OneKeptInstanceMadeOnFirstUse) {
    EXPECT_EQ(MonoHelpers::Find(), nullptr);
    MonoHelpers& first = MonoHelpers::Instance();
    EXPECT_EQ(&MonoHelpers::Instance(), &first);
    EXPECT_EQ(first.Owner().Name(), "MonoHelpers");
    EXPECT_EQ(world.ActiveScene().Find("MonoHelpers"), nullptr) << "kept across scenes";

    world.LoadScene(std::make_unique<engine::Scene>("Next"));
    Frames(1);
    EXPECT_EQ(&MonoHelpers::Instance(), &first) << "survives a scene load";

    // Destroying the owner must also clear what Find returns, or the next Instance call would hand
    // out a dead object. From here on `first` refers to a destroyed component.
    world.DestroyImmediate(&first.Owner());
    EXPECT_EQ(MonoHelpers::Find(), nullptr);
    MonoHelpers& second = MonoHelpers::Instance();
    // Being alive is the test here, not having a new address: the allocator may reuse the old one.
    EXPECT_TRUE(second.IsAlive());
}

TEST_F(MonoHelpersTest, ForwardsFrameCallbacks) {
    MonoHelpers& helpers = MonoHelpers::Instance();
    Frames(1);  // nobody listening: nothing to see, nothing breaks
    auto& reference = Make("Reference").AddComponent<PhysicsTickCounter>();
    Frames(1);  // the reference starts ticking from here
    // Starts the reference at zero together with the three counters below, so both sides count the
    // same frames.
    reference.ticks = 0;
    int update = 0, late = 0, fixed = 0;
    helpers.OnUpdate().Add([&] { ++update; });
    helpers.OnLateUpdate().Add([&] { ++late; });
    helpers.OnFixedUpdate().Add([&] { ++fixed; });
    // Three frames of 0.05 s make 0.15 s of game time. Update and late update follow the frames,
    // physics follows the time.
    Frames(3, 0.05f);
    EXPECT_EQ(update, 3);
    EXPECT_EQ(late, 3);
    EXPECT_GT(fixed, 3) << "several physics steps per frame";
    // Comparing with the reference proves that no step was lost or doubled, without writing the
    // physics step length into the test.
    EXPECT_EQ(fixed, reference.ticks);
}

TEST_F(MonoHelpersTest, RoutinesOutliveTheirCaller) {
    auto& caller = Make("Caller");
    int frames = 0;
    const engine::RoutineHandle handle = MonoHelpers::StartRoutine(CountFrames(frames));
    // StartRoutine was given no object, so nothing ties the routine to this one and destroying it
    // must not stop the count.
    world.DestroyImmediate(&caller);
    Frames(2);
    EXPECT_EQ(frames, 3) << "ran at once, then once per frame";
    // The count was 1 at the start and 3 after two frames. Once stopped, two more frames must
    // leave it there.
    MonoHelpers::StopRoutine(handle);
    Frames(2);
    EXPECT_EQ(frames, 3);
}

class CameraRegistryTest : public enginetest::WorldFixture {
protected:
    // Name, tag and camera are set before CameraHelpers is added, because the tests look up the
    // finished entry as soon as AddComponent returns.
    CameraHelpers& AddCamera(const std::string& name, const std::string& tag = "Untagged") {
        auto& object = Make(name.c_str());
        object.SetTag(tag);
        object.AddComponent<engine::Camera>();
        return object.AddComponent<CameraHelpers>();
    }
    // Turns a null entry into "none", so a failed comparison prints a readable name instead of
    // following a null pointer.
    static std::string NameOf(const CameraHelpers::Entry& entry) {
        return entry ? entry->name : "none";
    }
};

// The lookups are static while each test has its own fixture, so this also requires that no entry
// is left over from an earlier test.
TEST_F(CameraRegistryTest, EmptyBeforeAnyCamera) {
    EXPECT_EQ(CameraHelpers::LastAdded(), nullptr);
    EXPECT_EQ(CameraHelpers::LastActivated(), nullptr);
    EXPECT_EQ(CameraHelpers::GetByName("Main"), nullptr);
}

TEST_F(CameraRegistryTest, EntriesCarryNameTagAndCamera) {
    CameraHelpers& helpers = AddCamera("Main", "MainCamera");
    const auto entry = CameraHelpers::LastAdded();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Main");
    EXPECT_EQ(entry->tag, "MainCamera");
    EXPECT_EQ(entry->link.Get(), helpers.Owner().GetComponent<engine::Camera>());
    // Compares pointers, not contents: each lookup must hand out the very entry that LastAdded
    // gave.
    EXPECT_EQ(CameraHelpers::GetByName("Main"), entry);
    EXPECT_EQ(CameraHelpers::GetByTag("MainCamera"), entry);
    EXPECT_EQ(CameraHelpers::GetActiveByTag("MainCamera"), entry);
    EXPECT_EQ(CameraHelpers::GetByName("main"), nullptr) << "exact comparison";
}

TEST_F(CameraRegistryTest, LastActivatedOutlivesDisabling) {
    CameraHelpers& a = AddCamera("A");
    CameraHelpers& b = AddCamera("B");
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "B");
    // Disabling takes B out of the active lookups only. It stays the last activated and can still
    // be found by name.
    b.SetEnabled(false);
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "B");
    EXPECT_EQ(CameraHelpers::GetActiveByName("B"), nullptr);
    EXPECT_EQ(NameOf(CameraHelpers::GetByName("B")), "B") << "still registered";

    // B is still disabled here. A comes back first and B after it, so the enabling order is A, B
    // and the last activated is B. Cycling A once more makes it B, A, while LastAdded stays at B
    // because enabling is not adding.
    a.SetEnabled(false);
    a.SetEnabled(true);  // re-enabling moves it to the end
    b.SetEnabled(true);
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "B");
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(NameOf(CameraHelpers::LastActivated()), "A");
    EXPECT_EQ(NameOf(CameraHelpers::LastAdded()), "B");
}

TEST_F(CameraRegistryTest, SharedKeysGoToTheLatestRegisteredUntilItIsDestroyed) {
    CameraHelpers& first = AddCamera("Cam", "Shared");
    CameraHelpers& second = AddCamera("Cam", "Shared");
    // With equal keys the two lookups differ: the plain one gives the newest registration, the
    // active one the camera enabled earliest.
    EXPECT_EQ(CameraHelpers::GetByName("Cam"), second.Info());
    EXPECT_EQ(CameraHelpers::GetActiveByName("Cam"), first.Info()) << "first in enabling order";

    // The older registration must have been kept behind the newer one, not overwritten, for the
    // name and tag to fall back to it.
    world.DestroyImmediate(&second.Owner());
    EXPECT_EQ(CameraHelpers::GetByName("Cam"), first.Info());
    EXPECT_EQ(CameraHelpers::GetByTag("Shared"), first.Info());
    EXPECT_NE(CameraHelpers::LastAdded(), nullptr) << "kept after its camera went";
    // The entry outlives its camera, so a non-null entry does not promise a camera: test the link
    // before using it.
    EXPECT_FALSE(CameraHelpers::LastAdded()->link);

    world.DestroyImmediate(&first.Owner());
    EXPECT_EQ(CameraHelpers::GetByName("Cam"), nullptr);
    EXPECT_EQ(CameraHelpers::GetByTag("Shared"), nullptr);
}

TEST_F(CameraRegistryTest, MissingCameraIsReported) {
    std::vector<std::string> warnings;
    world.Log().OnMessage().Add([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
    });
    Make("Bare").AddComponent<CameraHelpers>();
    // Stops the test here when no warning came, since the next line reads element 0.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Bare'"), std::string::npos) << warnings[0];
    EXPECT_EQ(NameOf(CameraHelpers::GetByName("Bare")), "Bare");
}

using DebugShapesTest = enginetest::WorldFixture;

TEST_F(DebugShapesTest, NothingIsDrawnWithoutThePass) {
    auto& object = Make("Box");
    DebugShapes::DrawCube(object.GetTransform(), engine::Color::Red());
    // The action has to run even with no pass to colour, so code placed inside it must not count
    // on a pass being there.
    bool ran = false;
    DebugShapes::ActionInRequiredColor(engine::Color::Red(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(world.FindModule<DebugDrawPass>(), nullptr);
    // Nothing was kept for later: a pass added now holds only what is drawn from now on.
    auto& pass = world.AddModule<DebugDrawPass>();
    EXPECT_TRUE(pass.Pending().empty());
    DebugShapes::DrawCube(object.GetTransform(), engine::Color::Red());
    ASSERT_EQ(pass.Pending().size(), 1u);
    EXPECT_EQ(pass.Pending()[0].kind, DebugShape::Kind::Cube);
    EXPECT_EQ(pass.Pending()[0].color, engine::Color::Red());
}

TEST_F(DebugShapesTest, EachCallDrawsInItsColourAndRestoresColourAndMatrix) {
    auto& pass = world.AddModule<DebugDrawPass>();
    // Blue is used by neither call below, so finding it again at the end shows that it was put
    // back.
    pass.SetColor(engine::Color::Blue());
    DebugShapes::DrawSphere({1, 2, 3}, 0.5f, engine::Color::Red());
    DebugShapes::DrawCube({0, 1, 0}, {2, 2, 2}, engine::Color::Green(), engine::Euler(0, 90, 0));
    ASSERT_EQ(pass.Pending().size(), 2u);
    EXPECT_EQ(pass.Pending()[0].kind, DebugShape::Kind::Sphere);
    EXPECT_EQ(pass.Pending()[0].color, engine::Color::Red());
    EXPECT_EQ(pass.Pending()[0].size, engine::Vec3(0.5f));
    EXPECT_EQ(pass.Pending()[1].color, engine::Color::Green());
    // The position is carried by the matrix and the centre stays at zero, so the cube turns about
    // its own middle.
    EXPECT_EQ(pass.Pending()[1].center, engine::Vec3(0));
    // Turning (1, 0, 0) by 90 degrees about Y gives (0, 0, -1), and moving it by (0, 1, 0) gives
    // (0, 1, -1).
    const engine::Vec3 corner = engine::MultiplyPoint3x4(pass.Pending()[1].matrix, {1, 0, 0});
    EXPECT_NEAR(corner.x, 0, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    EXPECT_NEAR(corner.z, -1, 1e-5f);
    EXPECT_EQ(pass.Color(), engine::Color::Blue());
    EXPECT_EQ(pass.Matrix(), engine::Mat4(1));
}

TEST_F(DebugShapesTest, TransformBoxesFollowPositionRotationAndScale) {
    auto& pass = world.AddModule<DebugDrawPass>();
    auto& parent = Make("Parent");
    // The parent doubles everything: the box's local position (1, 0, 0) becomes (2, 0, 0) in the
    // world, and its scale (1, 2, 3) becomes (2, 4, 6).
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = Make("Box", &parent.GetTransform());
    box.GetTransform().SetLocalPosition({1, 0, 0});
    box.GetTransform().SetLocalRotation(engine::Euler(0, 30, 0));
    box.GetTransform().SetLocalScale({1, 2, 3});
    const engine::Transform& t = box.GetTransform();
    const engine::Color c = engine::Color::Red();

    DebugShapes::DrawCube(t, c);
    DebugShapes::DrawCube(t, c, engine::Vec3(0));
    // The offset is in the box's own space, the last argument multiplies its size: (2, 4, 6) times
    // (1, 0.5, 1) is (2, 2, 6).
    DebugShapes::DrawCube(t, c, engine::Vec3(0, 1, 0), engine::Vec3(1, 0.5f, 1));
    // Here the vector before the colour is the size factor, so (2, 4, 6) becomes (1, 2, 3).
    DebugShapes::DrawCube(t, engine::Vec3(0.5f), c);
    const auto& shapes = pass.Pending();
    ASSERT_EQ(shapes.size(), 4u);

    // Sends the centre through the matrix, so the checks hold whether a call puts its offset in
    // the one or the other.
    auto origin = [](const DebugShape& s) { return engine::MultiplyPoint3x4(s.matrix, s.center); };
    EXPECT_NEAR(engine::Distance(origin(shapes[0]), origin(shapes[1])), 0, 1e-5f)
        << "a zero offset draws where the plain call draws";
    EXPECT_NEAR(engine::Distance(origin(shapes[0]), {2, 0, 0}), 0, 1e-5f);
    EXPECT_NEAR(engine::Distance(shapes[0].size, {2, 4, 6}), 0, 1e-5f);
    EXPECT_NEAR(engine::Distance(origin(shapes[2]), t.TransformPoint({0, 1, 0})), 0, 1e-5f);
    EXPECT_NEAR(engine::Distance(shapes[2].size, {2, 2, 6}), 0, 1e-5f);
    EXPECT_NEAR(engine::Distance(shapes[3].size, {1, 2, 3}), 0, 1e-5f);
    // Every one is turned as the transform is, at unit scale (the size is drawn at the origin).
    for (const DebugShape& shape : shapes) {
        // Subtracting the transformed centre cancels the position and leaves the turned X axis.
        // Scale left in the matrix would show up as a length other than 1.
        const engine::Vec3 x =
            engine::MultiplyPoint3x4(shape.matrix, shape.center + engine::Vec3(1, 0, 0));
        EXPECT_NEAR(engine::Distance(x - origin(shape), t.Rotation() * engine::Vec3(1, 0, 0)), 0,
                    1e-5f);
    }
}

TEST_F(DebugShapesTest, PassRaisesTheDebugDrawEventEachFrame) {
    auto& pass = world.AddModule<DebugDrawPass>();
    int raised = 0;
    MonoHelpers::Instance().OnDebugDrawEvent().Add([&] {
        ++raised;
        DebugShapes::DrawSphere({0, 0, 0}, 1, engine::Color::White());
    });
    // The listener draws one sphere per frame. After two frames LastFrame holds 1 shape, not 2,
    // and Pending has been emptied for the next frame.
    Frames(2);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(pass.LastFrame().size(), 1u) << "only the last frame's shapes";
    EXPECT_TRUE(pass.Pending().empty());
}

}  // namespace
