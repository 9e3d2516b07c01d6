/*
 * Enters the log service, the on-screen log, its line element and its toggle into one world's
 * component registry; a further logging component needs its own line here.
 */
#include "framework/log/LogComponents.h"

#include "engine/core/World.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogSubscriptionToggleButton.h"
#include "framework/log/UILogElement.h"
#include "framework/log/UILoggerController.h"

namespace dravent {

void RegisterLogComponents(engine::World& world) {
    world.Components().Register<LogManager>();
    world.Components().Register<UILoggerController>();
    world.Components().Register<UILogElement>();
    world.Components().Register<LogSubscriptionToggleButton>();
}

}  // namespace dravent
