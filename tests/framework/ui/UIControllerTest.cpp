/*
 * Drives UIController over small test pages and checks which page is shown, which is drawn last
 * and in what order the pages are told to change. Pages are added under one parent first;
 * MakeController then collects them, so a page added later would be unknown to the controller. The
 * pages write to two shared records: calls for their animations and showEvents for their show and
 * hide events. The controller shows its first page in the frame after it is made, which is why
 * tests run Frames(1) and then often clear the records before the switch they check.
 */
#include <gtest/gtest.h>

#include "UiTestElements.h"
#include "engine/ui/Button.h"
#include "framework/ui/PageButton.h"
#include "framework/ui/UIController.h"

using namespace dravent;
using namespace dravent::test;
using game::PageType;

namespace {

using RecordingPage = Recording<Page>;

// A page of the given type and order, set the way a scene file sets it.
class TestPage : public RecordingPage {
public:
    // Fields are found by their reflected names, and the casts depend on the exact field types. A
    // name that matches no entry is passed over without a word, so a rename has to be carried over
    // here.
    void Set(game::PageType type, int order) {
        engine::FieldList fields;
        Reflect(fields);
        for (const auto& entry : fields.entries) {
            if (entry.name == "_page") *static_cast<game::PageType*>(entry.field.value) = type;
            if (entry.name == "_order") *static_cast<int*>(entry.field.value) = order;
        }
    }
};

// The type is what matters: a rate page is reached by records of the type it is declared for.
struct RateRecord {
    int rate;
};

// The first base lets the controller hold the page without knowing the record type; the second
// ties OnRate to RateRecord. The log pointer must be set before the first frame, because Init
// writes through it unchecked.
class TestRatePage : public RatePageBase, public IRatePage<RateRecord> {
    ENGINE_COMPONENT(TestRatePage)
public:
    void Init() override { log->push_back("rate page init"); }
    void OnRate(const RateRecord& r) override { log->push_back("rate " + std::to_string(r.rate)); }
    std::vector<std::string>* log = nullptr;
};

// Shares its log with the rate page, so the list shows which of the two came first.
class TestTutorial : public TutorialPanelBase {
    ENGINE_COMPONENT(TestTutorial)
public:
    void ShowPanel() override { log->push_back("tutorial shown"); }
    std::vector<std::string>* log = nullptr;
};

class UIControllerTest : public UiTestFixture {
protected:
    UIControllerTest() : pages(Make("Pages")) {}

    // Pages under one parent, so that their sibling order is their drawing order.
    TestPage& AddPage(const char* name, PageType type, int order) {
        auto& page = Make(name, &pages.GetTransform()).AddComponent<TestPage>();
        page.Set(type, order);
        // All pages write to the same list, so the order across pages can be checked too.
        page.calls = &calls;
        // The listener keeps the pointer, not a copy of the text, so the name has to outlive the
        // page; string literals do.
        page.OnShowEvent().Add([this, name](bool show) {
            showEvents.push_back(std::string(name) + ":" + (show ? "show" : "hide"));
        });
        return page;
    }
    // The switcher starts on `first`, over the pages made so far.
    UIController& MakeController(PageType first) {
        engine::SceneObject& object = Make("UIController");
        object.SetActive(false);  // fields first, as a scene file would set them
        auto& controller = object.AddComponent<UIController>();
        // Children without a Page, such as the overlay, are left out of the controller's list.
        for (engine::Transform* child : pages.GetTransform().Children())
            if (Page* page = child->Owner().GetComponent<Page>())
                controller.PageList().emplace_back(page);
        engine::FieldList fields;
        controller.Reflect(fields);
        for (const auto& entry : fields.entries)
            if (entry.name == "_currentPage")
                static_cast<TrackedPageType*>(entry.field.value)->SetValue(first);
        // Activation alone shows no page yet; a test can still call SetPage before the next frame
        // runs the start.
        object.SetActive(true);
        return controller;
    }
    std::vector<std::string> ShownPages() const {
        std::vector<std::string> shown;
        for (engine::Transform* child : pages.GetTransform().Children())
            if (Page* page = child->Owner().GetComponent<Page>(); page && page->Shown())
                shown.push_back(child->Owner().Name());
        return shown;
    }
    // The page drawn last; `TopChild` may be an overlay that is not a page.
    std::string TopPage() const {
        // The last sibling is drawn on top, so the search runs backwards and skips children that
        // are not pages. With Old, New and Overlay in that order it gives New. A hidden page
        // counts as well.
        const auto& children = pages.GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->Owner().GetComponent<Page>()) return (*it)->Owner().Name();
        return "";
    }
    std::string TopChild() const { return pages.GetTransform().Children().back()->Owner().Name(); }

    engine::SceneObject& pages;
    std::vector<std::string> showEvents;
};

TEST_F(UIControllerTest, StartShowsTheCurrentPageAtOnce) {
    AddPage("Start", PageType::TapToStart, 0);
    AddPage("Play", PageType::Gameplay, 1);
    UIController& controller = MakeController(PageType::TapToStart);
    EXPECT_EQ(UIController::Instance(), &controller);
    EXPECT_TRUE(ShownPages().empty());
    Frames(1);
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Start"});
    EXPECT_EQ(controller.GetActivePage(), controller.GetPage(PageType::TapToStart));
    EXPECT_EQ(calls, (std::vector<AnimationCall>{{"Start", true, true}}));
    EXPECT_FALSE(controller.IsTransition());
}

// One switch from Old to New. The two orders decide which page moves first, and the remaining
// fields hold the traces that this must leave.
struct SwitchCase {
    const char* name;
    int fromOrder, toOrder;
    std::vector<std::string> showEvents;
    std::vector<AnimationCall> calls;
    std::string top;  // drawn last once the switch is done
};

class PageSwitch : public UIControllerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PageSwitch, LeavesExactlyOnePageShownAndNoTransition) {
    const SwitchCase& c = GetParam();
    AddPage("Old", PageType::Win, c.fromOrder);
    AddPage("New", PageType::Lose, c.toOrder);
    // Takes no part in the switch; it is there to show that the controller leaves a third page
    // hidden.
    AddPage("Other", PageType::Gameplay, 5);
    Make("Overlay", &pages.GetTransform());  // e.g. the tutorial: stays over every page
    UIController& controller = MakeController(PageType::Win);
    Frames(1);
    // The start has already shown Old, and its entries would otherwise precede those of the
    // switch.
    calls.clear();
    showEvents.clear();

    EXPECT_TRUE(controller.SetPage(PageType::Lose));
    EXPECT_EQ(showEvents, c.showEvents);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"New"});
    EXPECT_FALSE(controller.IsTransition());
    EXPECT_EQ(controller.GetActivePage()->Owner().Name(), "New");
    EXPECT_EQ(controller.GetCurrentPageType(), PageType::Lose);
    // This may name a hidden page: going upwards, Old stays in front of New even after it has
    // hidden. The siblings were made as Old, New, Other, Overlay, so Old as the top page with
    // Overlay still last means that Old was moved to just below the overlay.
    EXPECT_EQ(TopPage(), c.top);
    EXPECT_EQ(TopChild(), "Overlay");
}

// Equal orders take the downward path, so just a strictly higher target hides the old page first.
// On that path the two records run in opposite directions: New's show event comes first, and from
// within it Old is hidden, animation call included, before New's own animation call is recorded.
// The case names become part of the test names and so must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    UI, PageSwitch,
    ::testing::Values(
        // Upwards: the old page hides first (animated, on top), then the new one appears.
        SwitchCase{"LowerToHigherOrder",
                   1,
                   2,
                   {"Old:hide", "New:show"},
                   {{"Old", false, false}, {"New", true, true}},
                   "Old"},
        // Downwards: the new page comes in on top and hides the old one from its show event.
        SwitchCase{"HigherToLowerOrder",
                   2,
                   1,
                   {"New:show", "Old:hide"},
                   {{"Old", false, true}, {"New", true, false}},
                   "New"},
        SwitchCase{"EqualOrders",
                   1,
                   1,
                   {"New:show", "Old:hide"},
                   {{"Old", false, true}, {"New", true, false}},
                   "New"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIControllerTest, RequestsForTheCurrentTypeOrDuringATransitionAreRefused) {
    AddPage("Start", PageType::TapToStart, 0);
    AddPage("Play", PageType::Gameplay, 1);
    AddPage("Win", PageType::Win, 2);
    UIController& controller = MakeController(PageType::TapToStart);
    Frames(1);
    showEvents.clear();
    EXPECT_FALSE(controller.SetPage(PageType::TapToStart));
    EXPECT_TRUE(showEvents.empty());

    // The page the switch waits for is already hidden: no show event comes, so the
    // transition stays under way and later requests are refused.
    controller.GetPage(PageType::TapToStart)->Show(false, true);
    // From order 0 to 1 is an upward switch, which waits for the old page's hide event before it
    // shows the new page.
    EXPECT_TRUE(controller.SetPage(PageType::Gameplay));
    EXPECT_TRUE(controller.IsTransition());
    EXPECT_FALSE(controller.SetPage(PageType::Win));
    // The type changes as soon as a switch is accepted, before its transition ends; the refused
    // request for Win leaves it alone.
    EXPECT_EQ(controller.GetCurrentPageType(), PageType::Gameplay);
}

TEST_F(UIControllerTest, ATypeWithoutAPageHidesTheActivePage) {
    AddPage("Start", PageType::TapToStart, 0);
    AddPage("Play", PageType::Gameplay, 1);
    UIController& controller = MakeController(PageType::TapToStart);
    Frames(1);
    // The switch is accepted and completes although no page has this type, so a true result does
    // not promise that a page is shown.
    EXPECT_TRUE(controller.SetPage(PageType::Lose));
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_EQ(controller.GetActivePage(), nullptr);
    EXPECT_FALSE(controller.IsTransition());

    // With no active page there is nothing to hide first, so Play appears within the call.
    EXPECT_TRUE(controller.SetPage(PageType::Gameplay));
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Play"});
    EXPECT_EQ(TopPage(), "Play");
}

TEST_F(UIControllerTest, ARequestBeforeTheStartSwitchesAtOnce) {
    AddPage("Start", PageType::TapToStart, 0);
    AddPage("Play", PageType::Gameplay, 1);
    UIController& controller = MakeController(PageType::TapToStart);
    EXPECT_TRUE(controller.SetPage(PageType::Gameplay));
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Play"});
    // Drops the calls of the switch itself, so that a repeated show from the start would stand
    // out.
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());  // the start finds the page shown and only records it
    EXPECT_EQ(controller.GetActivePage()->Owner().Name(), "Play");
}

TEST_F(UIControllerTest, ASecondSwitcherRemovesItself) {
    UIController& first = MakeController(PageType::TapToStart);
    UIController& second = MakeController(PageType::TapToStart);
    // Taken before the frame in which the second switcher goes, as its reference is of no use
    // afterwards.
    engine::Ref<engine::SceneObject> secondObject(&second.Owner());
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(UIController::Instance(), &first);
    // Destroying the switcher in charge has to clear the instance, or it would point to a dead
    // object.
    world.DestroyImmediate(&first.Owner());
    EXPECT_EQ(UIController::Instance(), nullptr);
}

TEST_F(UIControllerTest, InitPreparesTheRatePageThenTheTutorialAndRatesAreForwarded) {
    AddPage("Start", PageType::TapToStart, 0);
    std::vector<std::string> log;
    UIController& controller = MakeController(PageType::TapToStart);
    auto& ratePage = Make("Rate").AddComponent<TestRatePage>();
    auto& tutorial = Make("Tutorial").AddComponent<TestTutorial>();
    // The log and the two controller fields must be set before the frame below, since the start
    // calls Init and ShowPanel, which write to the log.
    ratePage.log = tutorial.log = &log;
    controller.uiRatePage = &ratePage;
    controller.tutorialPanel = &tutorial;
    Frames(1);
    controller.ShowRate(RateRecord{2});
    // The page takes RateRecord and not float, so this call is dropped and "rate 2" stays the last
    // line.
    controller.ShowRate(3.0f);  // a record the page does not take
    EXPECT_EQ(log, (std::vector<std::string>{"rate page init", "tutorial shown", "rate 2"}));
}

TEST_F(UIControllerTest, PageButtonAsksForItsPageAndTellsWhetherItSwitched) {
    AddPage("Start", PageType::TapToStart, 0);
    AddPage("Play", PageType::Gameplay, 1);
    MakeController(PageType::TapToStart);
    Frames(1);
    engine::SceneObject& object = Make("PlayButton");
    auto& button = object.AddComponent<engine::Button>();
    auto& pageButton = object.AddComponent<PageButton>();
    pageButton.SetPage(PageType::Gameplay);
    std::vector<bool> clicks;
    pageButton.OnClickEvent().Add([&clicks](bool switched) { clicks.push_back(switched); });

    button.OnPointerClick({});
    // Gameplay is the current type by now, so the request is refused and the click event still
    // comes, with false.
    button.OnPointerClick({});
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Play"});
}

}  // namespace
