/*
 * Lets other code switch the on-screen log on or off and hear of changes through an event.
 */
#pragma once
#include "engine/core/Event.h"

namespace dravent {

class IUILoggerController {
public:
    virtual ~IUILoggerController() = default;
    virtual bool IsSubscribed() const = 0;
    virtual void SetIsSubscribed(bool subscribed) = 0;
    virtual engine::Event<bool>& OnSubscribedEvent() = 0;
};

}  // namespace dravent
