/*
 * Drives UIElement through showing, hiding and nesting, and checks three results: the events an
 * element raises, the ShowAnimation calls made on it and the errors the world logs. MakeElement
 * connects each element to the fixture's one calls list, so the order across several elements can
 * be read from it; Listen collects events in a second list. A completion event arrives only when
 * frames run after Show, so the tests that expect one call Frames first. Nesting is a list kept by
 * the element and needs no parent and child objects in the scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestElements.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/ui/UiComponents.h"

using namespace dravent;
using namespace dravent::test;

namespace {

class UIElementTest : public UiTestFixture {
protected:
    // Every show and completion event of the element, as "show:1", "complete:0"...
    void Listen(UIElement& element) {
        // Samples the active flag inside the handler, because once Show has returned the object is
        // already active and the order can't be told. The handler keeps references to the element
        // and the fixture, so both must outlive any event. Each further show event overwrites the
        // sample.
        element.OnShowEvent().Add([this, &element](bool show) {
            // std::to_string has no bool overload; the value is promoted to int, which gives "1"
            // or "0".
            events.push_back("show:" + std::to_string(show));
            activeWhenShowEventRaised = element.Owner().ActiveSelf();
        });
        element.OnAnimationCompleteEvent().Add(
            [this](bool show) { events.push_back("complete:" + std::to_string(show)); });
    }
    std::vector<std::string> events;
    bool activeWhenShowEventRaised = false;
};

TEST_F(UIElementTest, StartsHiddenAndShowsWithTheEventBeforeTheVisualChange) {
    RecordingElement& element = MakeElement("Panel");
    EXPECT_FALSE(element.Shown());
    EXPECT_FALSE(element.Owner().ActiveSelf());
    Listen(element);

    element.Show(true, false);
    EXPECT_EQ(events, std::vector<std::string>{"show:1"});
    // The object was still inactive during the event and is active after Show, so listeners run
    // before the visual change.
    EXPECT_FALSE(activeWhenShowEventRaised);
    EXPECT_TRUE(element.Owner().ActiveSelf());
    EXPECT_TRUE(element.Shown());
    EXPECT_EQ(calls, (std::vector<AnimationCall>{{"Panel", true, false}}));
}

TEST_F(UIElementTest, CompletionComesFromADelayedCallOnUnscaledTime) {
    RecordingElement& element = MakeElement("Panel");
    Listen(element);
    // With a time scale of 0 a delay on scaled time would never run out, so the completion after
    // one frame shows that the delay ignores the scale.
    world.GetTime().SetTimeScale(0);
    element.Show(true, true);
    EXPECT_EQ(events, std::vector<std::string>{"show:1"});  // not from inside Show
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"show:1", "complete:1"}));
}

TEST_F(UIElementTest, ShowingAShownElementDoesNotRestartItsCompletion) {
    RecordingElement& element = MakeElement("Panel");
    // Half a second is 30 frames. The second Show comes after 18; if it restarted the delay,
    // completion would fall at frame 48, past the 36 frames run here.
    element.duration = 0.5f;
    Listen(element);
    element.Show(true, false);
    Frames(18);  // 0.3 s
    element.Show(true, false);
    Frames(18);  // 0.6 s: the first completion is due
    EXPECT_EQ(events, (std::vector<std::string>{"show:1", "complete:1"}));
    // The repeated Show must not run the animation again either.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UIElementTest, HideThenShowInOneFrameCompletesOnlyTheShow) {
    RecordingElement& element = MakeElement("Panel");
    element.Show(true, true);
    // Lets the first Show complete before listening, so that its "complete:1" can't be mistaken
    // for the one under test.
    Frames(1);
    Listen(element);
    element.Show(false, false);
    element.Show(true, false);
    // Both durations are 0, so a completion left over from the hide would also be due by now and
    // appear as "complete:0".
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"show:0", "show:1", "complete:1"}));
}

TEST_F(UIElementTest, NestedElementsFollowDepthFirstInListOrder) {
    RecordingElement& a = MakeElement("A");
    RecordingElement& b = MakeElement("B");
    RecordingElement& c = MakeElement("C");
    RecordingElement& d = MakeElement("D");
    // Builds A -> (B -> D, C). The duration of A is the longest in the tree, not a sum: of 0, 0,
    // 0.25 and 0.5 it takes 0.5, found two levels down.
    a.AddNested(&b);
    a.AddNested(&c);
    b.AddNested(&d);
    c.duration = 0.25f;
    d.duration = 0.5f;
    EXPECT_FLOAT_EQ(a.AnimationDuration(), 0.5f);

    a.Show(true, true);
    // D comes before C because everything nested in B is visited before the next entry of A.
    EXPECT_EQ(calls,
              (std::vector<AnimationCall>{
                  {"A", true, true}, {"B", true, true}, {"D", true, true}, {"C", true, true}}));
    calls.clear();
    a.Show(false, false);
    EXPECT_EQ(
        calls,
        (std::vector<AnimationCall>{
            {"A", false, false}, {"B", false, false}, {"D", false, false}, {"C", false, false}}));
    for (UIElement* e : {&a, &b, &c, &d}) EXPECT_FALSE(e->Shown());
}

TEST_F(UIElementTest, AMissingNestedEntryIsReportedAndSkipped) {
    RecordingElement& parent = MakeElement("Parent");
    RecordingElement& gone = MakeElement("Gone");
    RecordingElement& kept = MakeElement("Kept");
    parent.AddNested(&gone);
    parent.AddNested(&kept);
    // Leaves an entry in the parent's list whose element no longer exists. It stands before
    // "Kept", so showing "Kept" proves that the walk goes on past it. The reference `gone` must
    // not be used from here on.
    world.DestroyImmediate(&gone.Owner());

    parent.Show(true, false);
    EXPECT_TRUE(kept.Shown());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Parent'"), std::string::npos);
    EXPECT_NE(errors[0].find("_nested"), std::string::npos);
}

TEST_F(UIElementTest, AnElementNeverActiveBeforeStaysShownWhenShown) {
    engine::SceneObject& object = Make("Late");
    // Deactivated before the component is added, so the creation hook has not run by the time Show
    // is called. MakeElement adds to an active object and would not give this state, which is why
    // `calls` is set by hand below.
    object.SetActive(false);
    auto& element = object.AddComponent<RecordingElement>();
    element.calls = &calls;
    element.Show(true, false);  // the creation hook runs inside this call
    // Elements start hidden, so a creation hook that runs within Show must not undo the state
    // being set.
    EXPECT_TRUE(element.Shown());
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(UIElementTest, NestingThatWouldContainItselfIsRefused) {
    RecordingElement& a = MakeElement("A");
    RecordingElement& b = MakeElement("B");
    RecordingElement& c = MakeElement("C");
    ASSERT_TRUE(a.AddNested(&b));
    ASSERT_TRUE(b.AddNested(&c));
    struct Case {
        RecordingElement& parent;
        RecordingElement& child;
    };
    // With A -> B -> C in place, these try an element in itself, a direct parent, a grandparent (A
    // -> B -> C -> A) and a loop lower down (B -> C -> B).
    for (const Case& k : {Case{a, a}, Case{b, a}, Case{c, a}, Case{c, b}}) {
        SCOPED_TRACE(k.parent.Owner().Name() + " <- " + k.child.Owner().Name());
        errors.clear();
        EXPECT_FALSE(k.parent.AddNested(&k.child));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("would contain this element itself"), std::string::npos);
    }
    EXPECT_TRUE(c.AddNested(&MakeElement("D"))) << "a new leaf is fine";
    EXPECT_FLOAT_EQ(a.AnimationDuration(), 0);
}

TEST_F(UIElementTest, ACycleInASceneFileIsReportedAndEndsTheDurationWalk) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ui-cycle-" + std::to_string(getpid()));
    fs::create_directories(root / "templates");
    // AddNested refuses a loop, so it has to come from a file: A lists B and B lists A. The
    // temporary stream is destroyed at the end of this statement, which closes the file before it
    // is loaded.
    std::ofstream(root / "templates/Cycle.json") << R"({"name": "Cycle", "children": [
        {"name": "A", "components": [{"type": "UIElement",
            "_nested": [{"ref": "B", "component": "UIElement"}]}]},
        {"name": "B", "components": [{"type": "UIElement",
            "_nested": [{"ref": "A", "component": "UIElement"}]}]}]})";
    RegisterUiComponents(world);
    auto& assets = world.AddModule<engine::AssetDatabase>(root);
    auto loaded = assets.LoadTemplate("templates/Cycle");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    engine::SceneObject& copy = world.Instantiate(*loaded.Value());
    UIElement* a = copy.GetTransform().Find("A")->Owner().GetComponent<UIElement>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Nested().size(), 1u);
    EXPECT_FLOAT_EQ(a->AnimationDuration(), 0);
    // Show has to end on the loop as well, and still reach B.
    a->Show(true, false);
    EXPECT_TRUE(a->Nested()[0]->Shown());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("lead back to itself"), std::string::npos) << errors[0];
    fs::remove_all(root);
}

TEST_F(UIElementTest, NestedListOperations) {
    RecordingElement& parent = MakeElement("Parent");
    RecordingElement& child = MakeElement("Child");
    EXPECT_TRUE(parent.AddNested(&child));
    EXPECT_FALSE(parent.AddNested(&child));
    EXPECT_FALSE(parent.AddNested(nullptr));
    EXPECT_TRUE(parent.ContainsNested(&child));
    EXPECT_EQ(parent.GetNestedByName("Child"), &child);
    // Names are matched with case.
    EXPECT_EQ(parent.GetNestedByName("child"), nullptr);
    EXPECT_TRUE(parent.RemoveNested(&child));
    EXPECT_FALSE(parent.RemoveNested(&child));
    EXPECT_FALSE(parent.ContainsNested(&child));
    EXPECT_FLOAT_EQ(parent.AnimationDuration(), 0);
}

}  // namespace
