#pragma once
#include "framework/util/TrackedValue.h"
#include "game/contracts/PageType.h"

namespace dravent {

// The page switcher's current page; starts at the first page (Gameplay).
using TrackedPageType = TrackedValue<game::PageType>;

}  // namespace dravent
