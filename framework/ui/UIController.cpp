/*
 * Switches between the listed pages and tracks the active one. SetPage only changes the observed
 * _currentPage; the listener added in OnCreate then runs OnCurrentPageChanged, which finds the
 * page, arranges the sibling order and shows or hides. In a switch between two pages,
 * _isTransition makes SetPage refuse further requests until the watched page raises its show
 * event. OnStart shows the first page directly, without going through that listener.
 */
#include "framework/ui/UIController.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"

namespace dravent {

engine::Ref<UIController> UIController::_instance;

UIController* UIController::Instance() {
    return _instance.Get();
}

void UIController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_pageList", _pageList);
    engine::Field(v, "_currentPage", _currentPage);
    engine::Field(v, "uiRatePage", uiRatePage);
    engine::Field(v, "tutorialPanel", tutorialPanel);
}

void UIController::OnCreate() {
    if (_instance && _instance.Get() != this) {
        GetWorld().Destroy(&Owner());
        return;
    }
    _instance = this;
    _currentPage.OnValueChanged().Add(
        [this](const game::PageType& pageType) { OnCurrentPageChanged(pageType); });
}

void UIController::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

void UIController::OnStart() {
    // A duplicate has only been handed to Destroy in OnCreate and may still be started; it must
    // not touch the pages.
    if (_instance.Get() != this) return;
    Init();
    if (Page* page = GetPage(_currentPage.Value())) {
        page->Show(true, true);
        _activePage = page;
    }
    _isTransition = false;
}

void UIController::Init() {
    if (RatePageBase* ratePage = uiRatePage.Get()) ratePage->Init();
    if (TutorialPanelBase* panel = tutorialPanel.Get()) panel->ShowPanel();
}

bool UIController::SetPage(game::PageType pageType) {
    if (_isTransition || pageType == _currentPage.Value()) return false;
    _currentPage.SetValue(pageType);
    return true;
}

Page* UIController::GetPage(game::PageType pageType) const {
    for (const engine::Ref<Page>& page : _pageList)
        if (page && page->PageType() == pageType) return page.Get();
    return nullptr;
}

// Adds a listener that removes itself when it first fires. Its id is known only after Add returns,
// so it sits in a shared slot that the listener reads later. The Refs are checked one by one
// because the controller or either page may be gone by then. The event's bool is ignored, so this
// also serves a page that is hiding.
void UIController::EndTransitionOnShow(Page& page, Page* alsoHide) {
    auto id = std::make_shared<engine::Event<bool>::Id>(0);
    engine::Ref<UIController> self(this);
    engine::Ref<Page> target(&page);
    engine::Ref<Page> hide(alsoHide);
    *id = page.OnShowEvent().Add([self, target, hide, id](bool) {
        if (Page* p = target.Get()) p->OnShowEvent().Remove(*id);
        if (UIController* controller = self.Get()) controller->_isTransition = false;
        if (Page* h = hide.Get()) h->Show(false, true);
    });
}

void UIController::RaiseAmongPages(Page& page) {
    // Just above the top-most page of the same parent: overlays after the pages (the tutorial,
    // the rate label) keep drawing over them and keep taking the taps meant for them.
    engine::Transform& transform = page.GetTransform();
    // With pages at sibling indices 0, 1 and 2 and an overlay at 3, top becomes 2 and the overlay
    // stays above. It remains -1 when no listed page shares the parent, and the order is then left
    // alone.
    int top = -1;
    for (const engine::Ref<Page>& other : _pageList)
        if (other && other->GetTransform().Parent() == transform.Parent())
            top = std::max(top, other->GetTransform().SiblingIndex());
    if (top >= 0) transform.SetSiblingIndex(top);
}

void UIController::ShowAlone(Page& page, bool show) {
    RaiseAmongPages(page);
    EndTransitionOnShow(page, nullptr);
    page.Show(show, false);
}

void UIController::OnCurrentPageChanged(game::PageType pageType) {
    Page* next = GetPage(pageType);
    Page* current = _activePage.Get();
    // This also covers both being null, so current can be dereferenced in the branch below.
    if (next == current) return;

    if (!next) {
        ShowAlone(*current, false);
        _activePage = nullptr;
        return;
    }
    if (!current) {
        ShowAlone(*next, true);
        _activePage = next;
        return;
    }

    _isTransition = true;
    _activePage = next;
    // The page raised last ends up above the other, so the order of the two raises decides which
    // one is on top. Going from order 1 to 2 takes this branch; going from 2 to 1, or between
    // equal orders, takes the other.
    if (current->Order() < next->Order()) {
        // The old page stays on top while it hides; the new one appears beneath it.
        RaiseAmongPages(*next);
        RaiseAmongPages(*current);
        // The listener is added before Show, so an event raised during that call is not missed.
        EndTransitionOnShow(*current, nullptr);
        current->Show(false, false);
        next->Show(true, true);
    } else {
        // The new page comes in on top and hides the old one once it has begun to show.
        RaiseAmongPages(*current);
        RaiseAmongPages(*next);
        EndTransitionOnShow(*next, current);
        next->Show(true, false);
    }
}

}  // namespace dravent
