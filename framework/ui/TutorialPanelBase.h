#pragma once
#include "engine/core/Component.h"

namespace dravent {

// What the page switcher needs of the game's tutorial overlay.
class TutorialPanelBase : public engine::Component {
public:
    virtual void ShowPanel() = 0;
};

}  // namespace dravent
