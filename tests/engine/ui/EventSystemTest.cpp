/*
 * Plays a pointer over small canvases and checks which object receives the press, the click or the
 * drag. A test places its rects, runs a frame, then presses, moves, releases or taps at chosen
 * points and reads the results: counters raised by click handlers, or the events a recorder wrote
 * down. Who is hit depends on sibling order, the canvases' sort order, groups and masks, and the
 * tests vary these one after another on the same tree, so later expectations count on from earlier
 * taps. The scroll tests reuse the button helper to show that a drag begun on a button passes to
 * the scroll view around it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// Writes down the drag events it gets.
class DragRecorder : public Component,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
    ENGINE_COMPONENT(DragRecorder)
public:
    void OnBeginDrag(const PointerEventData& d) override { events.push_back({'b', d.position}); }
    void OnDrag(const PointerEventData& d) override { events.push_back({'d', d.delta}); }
    void OnEndDrag(const PointerEventData& d) override { events.push_back({'e', d.position}); }
    // The letter tells how to read the vector beside it: with 'b' and 'e' it is the pointer's
    // position, with 'd' the movement since the last drag event.
    std::vector<std::pair<char, Vec2>> events;
};

class EventSystemTest : public enginetest::UiFixture {
protected:
    // A button: an image that takes raycasts, with a counter on its click event.
    Button& MakeButton(const char* name, Transform& parent, Vec2 at, Vec2 size, int& clicks) {
        RectTransform& rect = MakeRect(name, parent, at, size);
        rect.Owner().AddComponent<UiImage>();
        Button& button = rect.Owner().AddComponent<Button>();
        // The handler keeps a reference to the caller's counter, so the counter has to exist for
        // as long as the button may be clicked.
        button.OnClick().Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Canvas& canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton("A", canvas.GetTransform(), {100, 100}, {200, 100}, a);
    MakeButton("B", canvas.GetTransform(), {100, 400}, {200, 100}, b);
    Frames(1);
    // A covers x 100 to 300 and y 100 to 200, B the same width from y 400 to 500; the third point
    // lies on neither.
    const Vec2 onA{150, 150}, onB{150, 450}, nowhere{900, 1800};
    const struct {
        const char* name;
        Vec2 press, release;
        int clicksA, clicksB;
    } cases[] = {
        {"on A", onA, onA, 1, 0},
        {"A then B", onA, onB, 0, 0},
        {"B then A", onB, onA, 0, 0},
        {"nothing then A", nowhere, onA, 0, 0},
        {"A then nothing", onA, nowhere, 0, 0},
        {"on B", onB, onB, 0, 1},
    };
    for (const auto& c : cases) {
        // The counters start afresh for each case while the canvas is shared, so a press left over
        // from one case would show as a stray click in the next.
        a = b = 0;
        Press(c.press);
        Release(c.release);
        EXPECT_EQ(a, c.clicksA) << c.name;
        EXPECT_EQ(b, c.clicksB) << c.name;
    }
}

TEST_F(EventSystemTest, PressedButtonShowsItsTintWhileHeld) {
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton("A", canvas.GetTransform(), {0, 0}, {100, 100}, clicks);
    Graphic& image = *button.GetComponent<UiImage>();
    Frames(1);
    EXPECT_EQ(image.Tint(), button.NormalColor());
    Press({50, 50});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.Tint(), button.PressedColor());
    // The tint reaches the vertices drawn.
    ASSERT_FALSE(Ui().DrawList().Vertices().empty());
    // The canvas holds a single image, so the first vertex is the button's.
    EXPECT_NEAR(Ui().DrawList().Vertices().front().color.r, button.PressedColor().r, 1e-6f);
    Release({50, 50});
    EXPECT_EQ(image.Tint(), button.NormalColor());
    button.SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image.Tint(), button.DisabledColor());
    // The tap lands on the button while it is disabled, so the count must stay at the one click
    // made above.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);  // the press and release above; none while not interactable
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksDecideWhoGetsThePointer) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas.GetTransform(), {0, 0}, {1080, 1920});
    int clicks = 0, behind = 0;
    // The panel was made earlier, which would leave this button as the later sibling, above the
    // panel and its button. Moving it to the front of the sibling list puts it underneath.
    MakeButton("Behind", canvas.GetTransform(), {0, 0}, {300, 300}, behind)
        .GetTransform()
        .SetAsFirstSibling();
    MakeButton("Button", panel, {0, 0}, {300, 300}, clicks);
    // The group sits on the panel, not on the button, so its settings have to reach the button
    // through the parent.
    CanvasGroup& group = panel.Owner().AddComponent<CanvasGroup>();
    Frames(1);

    Tap({100, 100});
    EXPECT_EQ(clicks, 1);  // the later sibling is on top
    EXPECT_EQ(behind, 0);

    group.SetBlocksRaycasts(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);  // passes through to what is behind
    EXPECT_EQ(behind, 1);

    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);  // hit, but not interactable: it swallows the tap
    EXPECT_EQ(behind, 1);

    // A mask hides the part of the button outside it from the pointer too.
    group.SetInteractable(true);
    // The panel narrows to 150 while its button stays 300 wide. The mask then cuts the button at x
    // = 150: a tap at 250 goes to the button behind, one at 100 still hits.
    panel.SetSizeDelta({150, 1920});
    panel.Owner().AddComponent<Mask>();
    Frames(1);
    Tap({250, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 2);
    Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, HigherSortOrderIsOnTop) {
    Canvas& low = MakeCanvas("Low", 5);
    Canvas& high = MakeCanvas("High", 10);
    int onLow = 0, onHigh = 0;
    // The button on the higher canvas is made first, so being made later cannot be what puts it on
    // top.
    MakeButton("A", high.GetTransform(), {0, 0}, {200, 200}, onHigh);
    MakeButton("B", low.GetTransform(), {0, 0}, {200, 200}, onLow);
    Frames(1);
    Tap({50, 50});
    EXPECT_EQ(onHigh, 1);
    EXPECT_EQ(onLow, 0);
    // Zero is below the other canvas's 5, so the same point must now reach the other button.
    high.SetSortOrder(0);
    Tap({50, 50});
    EXPECT_EQ(onLow, 1);
    EXPECT_TRUE(world.Module<EventSystem>().IsPointerOverUi());
    // This point is off both buttons. A canvas with no graphic under the pointer does not count as
    // the pointer being over the UI.
    Tap({700, 700});
    EXPECT_FALSE(world.Module<EventSystem>().IsPointerOverUi());
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndShowsItsMark) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Toggle", canvas.GetTransform(), {0, 0}, {100, 100});
    rect.Owner().AddComponent<UiImage>();
    UiImage& mark = MakeWith<UiImage>("Mark", rect, {10, 10}, {80, 80});
    // The mark lies over the middle of the toggle, just where the taps land. As it takes no
    // raycasts, they reach the toggle's own image beneath.
    mark.SetRaycastTarget(false);
    Toggle& toggle = rect.Owner().AddComponent<Toggle>();
    toggle.SetCheckGraphic(&mark);
    std::vector<bool> changes;
    toggle.OnValueChanged().Add([&](bool on) { changes.push_back(on); });
    Frames(1);
    // The toggle starts off, and its mark is disabled to match before anything is tapped.
    EXPECT_FALSE(mark.Enabled());
    Tap({50, 50});
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(mark.Enabled());
    // Three taps from off have left it on, so this sets the value it already has.
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(EventSystemTest, DragsReportTheMovementSinceTheLastDragEvent) {
    Canvas& canvas = MakeCanvas("Canvas");
    UiImage& handle = MakeWith<UiImage>("Handle", canvas.GetTransform(), {0, 0}, {100, 100});
    auto& recorder = handle.Owner().AddComponent<DragRecorder>();
    Frames(1);
    using Events = std::vector<std::pair<char, Vec2>>;
    Press({50, 50});
    MoveTo({54, 50});  // within the threshold: no drag yet
    EXPECT_EQ(recorder.events, Events{});
    MoveTo({70, 50});
    MoveTo({80, 45});
    MoveTo({80, 45});  // no movement, no event
    Release({60, 40});
    // The drag begins at {70, 50}, where the pointer passed the threshold, but the first delta is
    // 20 because it counts from the press at 50, not from the small move to 54. The release brings
    // its own last movement, 80 to 60 and 45 to 40, before the end event. The deltas add up to
    // {10, -10}, the whole way from press to release.
    const Events expected = {
        {'b', {70, 50}}, {'d', {20, 0}}, {'d', {10, -5}}, {'d', {-20, -5}}, {'e', {60, 40}}};
    EXPECT_EQ(recorder.events, expected);
}

class ScrollRectTest : public EventSystemTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& view = MakeRect("Scroll", canvas.GetTransform(), {100, 100}, {400, 200});
        view.Owner().AddComponent<UiImage>();
        view.Owner().AddComponent<Mask>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        // The content is 600 wider and 100 taller than the 400 by 200 view, and those are the
        // distances it can scroll.
        content = &MakeRect("Content", view, {0, 0}, {1000, 300});
        button = &MakeButton("Icon", *content, {0, 0}, {100, 200}, clicks);
        scroll->SetContent(content);
        scroll->SetVertical(false);
        Frames(1);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, NormalisedPositionsPutTheContentEndsInView) {
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-5f);
    scroll->SetHorizontalNormalizedPosition(1);
    // The content's left edge stands at 100 - 600 * position. At 1 that is -500, which puts the
    // right edge at 500; at 0.5 it is -200.
    EXPECT_NEAR(content->WorldRect().XMax(), 500, 1e-3f);  // right end at the view's right
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->WorldRect().x, 100 - 300, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-5f);
    scroll->SetHorizontalNormalizedPosition(7);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-5f);
    // Code may scroll an axis the pointer may not.
    scroll->SetVerticalNormalizedPosition(1);
    // Vertically, 1 shows the top of the content: its upper edge meets the view's at 100 + 200 =
    // 300.
    EXPECT_NEAR(content->WorldRect().YMax(), 300, 1e-3f);
    // Content no taller than the view has nothing to scroll that way.
    content->SetSizeDelta({1000, 150});
    const float y = content->WorldRect().y;
    scroll->SetVerticalNormalizedPosition(0.3f);
    // With 150 of content in a view of 200, setting a position must leave the content exactly
    // where it is, and the position reads as 0.
    EXPECT_EQ(content->WorldRect().y, y);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, DraggingScrollsAndTakesThePressFromTheButton) {
    Press({150, 200});  // on the icon button
    EXPECT_TRUE(button->IsPressed());
    MoveTo({120, 190});
    MoveTo({50, 170});  // 100 pixels left, some down: only x may move
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(scroll->IsDragging());
    // From 150 to 50 the pointer went 100 to the left, which takes the content's left edge from
    // 100 to 0. Its y stays at 100 since vertical scrolling is off for the pointer.
    EXPECT_NEAR(content->WorldRect().x, 0, 1e-3f);
    EXPECT_NEAR(content->WorldRect().y, 100, 1e-3f);
    MoveTo({-2000, 170});  // far past the end: clamped
    EXPECT_NEAR(content->WorldRect().XMax(), 500, 1e-3f);
    Release({-2000, 170});
    EXPECT_FALSE(scroll->IsDragging());
    // The drag took the press away from the button, so letting go does not click it.
    EXPECT_EQ(clicks, 0);
    // A small wobble stays a click.
    scroll->SetHorizontalNormalizedPosition(0);
    // Scrolled back to the start, the icon covers x 100 to 200 again and lies under this point.
    Press({150, 200});
    // Four across and three up is 5 pixels, still short of starting a drag.
    MoveTo({154, 203});
    Release({154, 203});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
