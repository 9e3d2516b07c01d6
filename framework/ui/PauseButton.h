#pragma once
#include "framework/ui/ButtonAction.h"

namespace dravent {

// Sets the time service's pause to its own flag: a button set to true pauses, one set to false
// resumes. It does not toggle.
class PauseButton : public ButtonAction {
    ENGINE_COMPONENT(PauseButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

    void SetIsPaused(bool isPaused) { _isPaused = isPaused; }

private:
    bool _isPaused = true;
};

}  // namespace dravent
