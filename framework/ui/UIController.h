#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "framework/ui/Page.h"
#include "framework/ui/RatePageBase.h"
#include "framework/ui/TutorialPanelBase.h"
#include "framework/util/TrackedPageType.h"

namespace dravent {

// The page switcher: every change of the current page type switches the visible page, so that
// exactly one page is shown once it has started. Requests are refused while a switch between
// two pages is under way. One per game scene; a second one removes its own object.
class UIController : public engine::Component {
    ENGINE_COMPONENT(UIController)
public:
    static UIController* Instance();

    void Reflect(engine::FieldVisitor& v) override;

    // False during a transition and for the type already current; else switches at once.
    bool SetPage(game::PageType pageType);
    game::PageType GetCurrentPageType() const { return _currentPage.Value(); }
    Page* GetActivePage() const { return _activePage.Get(); }
    Page* GetPage(game::PageType pageType) const;
    bool IsTransition() const { return _isTransition; }

    // Hands the rating to the rate page, when it takes this kind of record.
    template <class RateInfo>
    void ShowRate(const RateInfo& rateInfo) {
        if (auto* page = dynamic_cast<IRatePage<RateInfo>*>(uiRatePage.Get()))
            page->OnRate(rateInfo);
    }
    // The rate page's Init, then the tutorial panel's ShowPanel; a missing one is skipped.
    void Init();

    std::vector<engine::Ref<Page>>& PageList() { return _pageList; }

    engine::Ref<RatePageBase> uiRatePage;
    engine::Ref<TutorialPanelBase> tutorialPanel;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnCurrentPageChanged(game::PageType pageType);
    // Once, at the page's next show event: clears the transition, then hides `alsoHide`
    // (without animation) when given.
    void EndTransitionOnShow(Page& page, Page* alsoHide);
    // Draws the page over the other pages, not over the overlays that follow them.
    void RaiseAmongPages(Page& page);
    // A switch with one page only: brought to the front, shown or hidden with its animation.
    void ShowAlone(Page& page, bool show);

    static engine::Ref<UIController> _instance;

    std::vector<engine::Ref<Page>> _pageList;
    TrackedPageType _currentPage;
    engine::Ref<Page> _activePage;
    bool _isTransition = false;
};

}  // namespace dravent
