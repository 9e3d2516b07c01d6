#pragma once
#include "engine/app/Application.h"

namespace engine {

// Steps the world frame after frame until the application is asked to quit (or its frame
// count is reached), paced to the target frame rate unless the run is fixed-step. Natively a
// loop; in a browser each frame is one of the page's animation frames.
void RunFrames(World& world, Application& app);

}  // namespace engine
