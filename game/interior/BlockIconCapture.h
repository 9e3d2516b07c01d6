#pragma once
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class BackgroundController;
class BackgroundData;
class IconsScreanshot;
class Level;

// The icon capture run (--capture-icons): every block of the level templates, photographed
// under every background into one PNG each, named block + background. Builds its own capture
// rig (camera, light, one framed copy of each block's meshes) in the active scene and removes it
// afterwards. Needs a graphics context.
//
// A block that already names its icons, one asset per background ("textures/icons/WallShortForest"
// for "Forest"), is filed under that stem ("WallShort"), so that the capture writes the very files
// the block loads; blocks of one kind then share their icons. Other blocks go by their own name.
class BlockIconCapture {
public:
    // The file stem of a block's icons and the asset folder they belong in (empty: none named).
    struct IconName {
        std::string stem;
        std::string folder;
    };

    explicit BlockIconCapture(engine::World& world) : _world(world) {}

    // The blocks of the levels' structures in throw order, each object once.
    static std::vector<const engine::SceneObject*> CollectBlocks(
        std::span<const engine::Ref<Level>> levels);
    IconName IconNameOf(const engine::SceneObject& block,
                        std::span<const BackgroundData> backgrounds) const;
    // Writes the icons of these levels under these backgrounds into `folder` (empty: the folder
    // the blocks' icons are in, else "Resources/BlockIcons" of the assets folder); returns the
    // number of files written.
    engine::Result<size_t> Capture(std::span<const engine::Ref<Level>> levels,
                                   const BackgroundController& backgrounds,
                                   const std::filesystem::path& folder = {});
    // The same for the level list and backgrounds of a scene file ("Game"). The scene is read,
    // not started.
    engine::Result<size_t> CaptureScene(std::string_view sceneName = "Game");

    void SetIconSize(const engine::Vec2& size) { _iconSize = size; }

private:
    struct Named {
        const engine::SceneObject* block;
        std::string name;
    };
    IconsScreanshot& BuildRig(engine::SceneObject& root, std::span<const Named> blocks);

    engine::World& _world;
    engine::Vec2 _iconSize{256, 256};
};

}  // namespace game
