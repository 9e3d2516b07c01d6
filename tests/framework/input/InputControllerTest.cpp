/*
 * Injects pointer states into a test world and checks which events the input service raises and
 * what record each listener receives. A test registers listeners, injects, runs a frame and then
 * compares what arrived, so an injection has to come before the frame that is to sample it.
 * Listeners get the record as it stood before that frame's sample, so the expected fields lag the
 * injected pointer by one frame. Other tests cover the rule of a single service and the times a
 * record carries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "framework/input/InputController.h"
#include "support/WorldFixture.h"

using namespace dravent;
using engine::Vec2;

namespace {

// What a listener was handed, copied at the call.
struct Received {
    std::string event;
    MouseData data;
};

class InputFixture : public enginetest::WorldFixture {
protected:
    InputFixture() : input(world.AddModule<engine::Input>()) {}

    InputController& MakeController(const char* name = "InputController") {
        return Make(name).AddComponent<InputController>();
    }
    void Listen(IInputController& controller) {
        // The three handlers append to one vector, so the order between different events is kept
        // as well.
        controller.OnMouseTouchedEvent().Add([this](const IMouseData& d) { Record("touched", d); });
        controller.OnMouseHoldEvent().Add([this](const IMouseData& d) { Record("hold", d); });
        controller.OnMouseReleasedEvent().Add(
            [this](const IMouseData& d) { Record("released", d); });
    }
    void Record(const char* event, const IMouseData& data) {
        // The cast is to a reference, so a record of any other class throws std::bad_cast here.
        received.push_back({event, dynamic_cast<const MouseData&>(data)});
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const Received& r : received) names.push_back(r.event);
        return names;
    }

    engine::Input& input;
    std::vector<Received> received;
};

// One frame of the pointer as the platform reports it.
struct PointerFrame {
    enum Kind { Press, Move, Release, PressAndRelease, Nothing } kind;
    Vec2 position{0};
};

struct SamplingCase {
    const char* name;
    std::vector<PointerFrame> frames;
    std::vector<std::string> events;
    std::vector<bool> touching;  // IsTouching of each record handed out
};

class InputSampling : public InputFixture, public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(InputSampling, RaisesTheEventsInOrderWithTheRecordFromBeforeTheSample) {
    InputController& controller = MakeController();
    Listen(controller);
    for (const PointerFrame& f : GetParam().frames) {
        switch (f.kind) {
            case PointerFrame::Press:
                input.InjectPointer(true, f.position);
                break;
            case PointerFrame::Move:
                input.InjectPointerMove(f.position);
                break;
            case PointerFrame::Release:
                input.InjectPointer(false, f.position);
                break;
            case PointerFrame::PressAndRelease:
                // Both changes land before the same frame, so the service has to notice a press
                // that is already over when it samples.
                input.InjectPointer(true, f.position);
                input.InjectPointer(false, f.position);
                break;
            case PointerFrame::Nothing:
                break;
        }
        Frames(1);
    }
    EXPECT_EQ(Events(), GetParam().events);
    // The sizes must match before the loop, which indexes both lists with the same `i`.
    ASSERT_EQ(received.size(), GetParam().touching.size());
    for (size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i].data.IsTouching(), GetParam().touching[i]) << "record " << i;
}

// HoldThenRelease, traced: the press frame raises "touched" and "hold" with a record not yet
// touching, the idle frame raises "hold" with the record sampled at the press, and the release
// frame raises "released" without another "hold". The case names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Input, InputSampling,
    ::testing::Values(
        SamplingCase{"PressFrameHandsTheFreshRecordTwice",
                     {{PointerFrame::Press, {10, 10}}},
                     {"touched", "hold"},
                     {false, false}},
        SamplingCase{"HoldThenRelease",
                     {{PointerFrame::Press, {10, 10}},
                      {PointerFrame::Nothing},
                      {PointerFrame::Release, {10, 10}}},
                     {"touched", "hold", "hold", "released"},
                     {false, false, true, true}},
        SamplingCase{"PressAndReleaseInOneFrame",
                     {{PointerFrame::PressAndRelease, {5, 5}}},
                     {"touched", "released"},
                     {false, false}},
        SamplingCase{"NoPointerNoEvents", {{PointerFrame::Nothing}, {PointerFrame::Move}}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path runs 50 out to (130, 140), 50 back and 5 on to (103, 104), so the length sums to 105
// while the net displacement is only (3, 4).
TEST_F(InputFixture, DragSumsPathLengthAndNetDisplacement) {
    InputController& controller = MakeController();
    Listen(controller);
    input.InjectPointer(true, {100, 100});
    Frames(1);
    for (Vec2 p : {Vec2{130, 140}, Vec2{100, 100}, Vec2{103, 104}}) {
        input.InjectPointerMove(p);
        Frames(1);
    }
    input.InjectPointer(false, {103, 104});
    Frames(1);

    ASSERT_EQ(Events().back(), "released");
    const MouseData& last = received.back().data;
    EXPECT_FLOAT_EQ(last.SummaryDragDistance(), 50 + 50 + 5);
    EXPECT_EQ(last.SummaryDragDelta(), Vec2(3, 4));
    EXPECT_EQ(last.FrameDragDelta(), Vec2(3, 4));
    ASSERT_TRUE(last.PrevMousePos().has_value());
    EXPECT_EQ(*last.PrevMousePos(), Vec2(103, 104));

    // The first sample of a touch has nothing to measure from.
    const MouseData& secondHold = received[2].data;
    // Entries 0 and 1 come from the press frame, so entry 2 is the hold of the first move frame
    // and still carries the record sampled at (100, 100).
    EXPECT_TRUE(secondHold.IsTouching());
    EXPECT_EQ(secondHold.FrameDragDelta(), Vec2(0));
    EXPECT_EQ(*secondHold.PrevMousePos(), Vec2(100, 100));
}

TEST_F(InputFixture, AStillTouchHasNoDrag) {
    InputController& controller = MakeController();
    Listen(controller);
    // The start is away from the origin, so a drag wrongly measured from (0, 0) would show up.
    input.InjectPointer(true, {7, 9});
    Frames(4);
    for (const Received& r : received) {
        EXPECT_EQ(r.data.SummaryDragDistance(), 0);
        EXPECT_EQ(r.data.SummaryDragDelta(), Vec2(0));
        EXPECT_EQ(r.data.FrameDragDelta(), Vec2(0));
    }
}

TEST_F(InputFixture, ListenersKeepTheirSnapshotAndTimesFollowThePress) {
    // Moves the clock off zero, so that an unset touch time cannot pass for the time of the press.
    Frames(3);
    InputController& controller = MakeController();
    Listen(controller);
    input.InjectPointer(true, {0, 0});
    Frames(1);
    const double pressedAt = world.GetTime().Now();
    input.InjectPointerMove({30, 40});
    Frames(1);
    input.InjectPointerMove({60, 80});
    Frames(1);

    // The hold of the second frame was handed before the move to (60, 80) was sampled.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[2].data.SummaryDragDistance(), 0);
    EXPECT_FLOAT_EQ(received[3].data.SummaryDragDistance(), 50);
    EXPECT_FLOAT_EQ(received[3].data.TouchTimeScaled(), static_cast<float>(pressedAt));
    // The controller's own record is already past the last hold: two frames have run since the
    // press.
    EXPECT_NEAR(controller.GetMouseData().TouchDurationScaled(), 2 * kFrame, 1e-4f);

    // With scaled time stopped, the release is sampled in the first of the two frames. The
    // unscaled duration then grows by one frame and the scaled one stays at 0.
    world.GetTime().SetTimeScale(0);
    input.InjectPointer(false, {60, 80});
    Frames(2);
    const MouseData after = controller.GetMouseData();
    EXPECT_FALSE(after.IsTouching());
    EXPECT_FALSE(after.PrevMousePos().has_value());
    EXPECT_NEAR(after.TouchDurationUnscaled(), kFrame, 1e-4f);  // stamped at the release
    EXPECT_FLOAT_EQ(after.TouchDurationScaled(), 0);
}

TEST_F(InputFixture, PositionIsReadLiveFromThePlatform) {
    InputController& controller = MakeController();
    input.InjectPointer(true, {1, 2});
    Frames(1);
    const MouseData held = controller.GetMouseData();
    input.InjectPointerMove({8, 9});
    Frames(1);
    // `held` was copied while the pointer was at (1, 2), yet it reports (8, 9): the position is
    // not part of the snapshot, unlike the drag sums and times.
    EXPECT_EQ(held.Position(), Vec2(8, 9));
}

TEST_F(InputFixture, ASecondServiceRemovesItselfAndTheFirstStaysInCharge) {
    InputController& first = MakeController("First");
    InputController& second = MakeController("Second");
    EXPECT_EQ(InputController::Instance(), &first);
    // Held as a Ref because `second` refers to a component that is gone after the next frame.
    engine::Ref<engine::SceneObject> secondObject(&second.Owner());
    Listen(second);
    input.InjectPointer(true, {1, 1});
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(InputController::Instance(), &first);

    world.DestroyImmediate(&first.Owner());
    // Destroying the service in charge clears the instance.
    EXPECT_EQ(InputController::Instance(), nullptr);
}

TEST_F(InputFixture, TheServiceSurvivesSceneLoads) {
    InputController& controller = MakeController();
    world.LoadScene(std::make_unique<engine::Scene>("Next"));
    Frames(1);
    EXPECT_EQ(InputController::Instance(), &controller);
}

TEST_F(InputFixture, FreshRecordsCarryTheirTimes) {
    const MouseData fresh = MouseData::GetDefault(1.5f, 2.5f);
    EXPECT_FALSE(fresh.IsTouching());
    EXPECT_EQ(fresh.TouchTimeScaled(), 1.5f);
    EXPECT_EQ(fresh.TouchTimeUnscaled(), 2.5f);
    // Building a record from an earlier one and a position marks it as touching and carries both
    // start times over.
    const MouseData next(fresh, {4, 4});
    EXPECT_TRUE(next.IsTouching());
    EXPECT_EQ(next.TouchTimeScaled(), 1.5f);
    EXPECT_EQ(next.TouchTimeUnscaled(), 2.5f);
}

}  // namespace
