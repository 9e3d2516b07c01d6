/*
 * Passes the button's flag to the time service on each click; without a time service the click
 * does nothing.
 */
#include "framework/ui/PauseButton.h"

#include "framework/time/TimeManager.h"

namespace dravent {

void PauseButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_isPaused", _isPaused);
}

void PauseButton::OnClick() {
    if (ITimeManager* time = TimeManager::Instance()) time->SetIsPaused(_isPaused);
}

}  // namespace dravent
