/*
 * Forwards a click to the page switcher and raises the answer; false also covers a missing
 * switcher, a page already current and a running transition.
 */
#include "framework/ui/PageButton.h"

#include "framework/ui/UIController.h"

namespace dravent {

void PageButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_page", _page);
}

void PageButton::OnClick() {
    UIController* controller = UIController::Instance();
    const bool switched = controller && controller->SetPage(_page);
    _onClickEvent.Raise(switched);
}

}  // namespace dravent
