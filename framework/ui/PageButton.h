#pragma once
#include "engine/core/Event.h"
#include "framework/ui/ButtonAction.h"
#include "game/contracts/PageType.h"

namespace dravent {

// Asks the page switcher for its page; the click event tells whether the switch was accepted.
class PageButton : public ButtonAction {
    ENGINE_COMPONENT(PageButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

    game::PageType Page() const { return _page; }
    void SetPage(game::PageType page) { _page = page; }
    engine::Event<bool>& OnClickEvent() { return _onClickEvent; }

private:
    game::PageType _page = game::PageType::Gameplay;
    engine::Event<bool> _onClickEvent;
};

}  // namespace dravent
