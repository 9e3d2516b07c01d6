#pragma once
#include "engine/core/Component.h"

namespace dravent {

// What the page switcher needs of the game's build-rate page: set-up before the first page is
// shown. The game's page also derives IRatePage<its rating record> to receive ShowRate.
class RatePageBase : public engine::Component {
public:
    virtual void Init() = 0;
};

// Receives the ratings that UIController::ShowRate forwards.
template <class RateInfo>
class IRatePage {
public:
    virtual ~IRatePage() = default;
    virtual void OnRate(const RateInfo& rateInfo) = 0;
};

}  // namespace dravent
