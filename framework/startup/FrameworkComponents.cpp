/*
 * Runs the framework folders' registrations on one world, so that a single call makes their types
 * known. The audio folder takes two calls: one for its components and one that gives its clip
 * loader to the asset database. A new folder's registration has to be added here before scene
 * files can name its types.
 */
#include "framework/startup/FrameworkComponents.h"

#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/audio/AudioClipAssets.h"
#include "framework/audio/AudioFrameworkComponents.h"
#include "framework/data/RegisterDataComponents.h"
#include "framework/input/InputComponents.h"
#include "framework/log/LogComponents.h"
#include "framework/pooling/PoolingComponents.h"
#include "framework/scenes/ScenesComponents.h"
#include "framework/startup/StartupComponents.h"
#include "framework/time/TimeComponents.h"
#include "framework/ui/UiComponents.h"
#include "framework/util/UtilComponents.h"

namespace dravent {

void RegisterFrameworkComponents(engine::World& world) {
    RegisterUtilComponents(world);
    RegisterPoolingComponents(world);
    RegisterLogComponents(world);
    RegisterTimeComponents(world);
    RegisterDataComponents(world);
    RegisterAudioFrameworkComponents(world);
    // The asset database has to be installed in the world by now.
    RegisterAudioClipLoader(world.Module<engine::AssetDatabase>());
    RegisterInputComponents(world);
    dravent::RegisterUiComponents(world);  // not the engine's, which ADL also finds
    RegisterScenesComponents(world);
    RegisterStartupComponents(world);
}

}  // namespace dravent
