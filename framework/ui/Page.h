#pragma once
#include <cstdint>

#include "framework/ui/UIElement.h"
#include "game/contracts/PageType.h"

namespace dravent {

// A full-screen element standing for one page type. The order ranks pages for the direction
// of a switch.
class Page : public UIElement {
    ENGINE_COMPONENT(Page)
public:
    void Reflect(engine::FieldVisitor& v) override;

    game::PageType PageType() const { return _page; }
    int32_t Order() const { return _order; }

private:
    game::PageType _page = game::PageType::Gameplay;
    int32_t _order = 0;
};

}  // namespace dravent
