#pragma once
#include <cstddef>
#include <filesystem>
#include <span>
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
class IconsScreanshot;
class Level;

// The icon capture run (--capture-icons): every block of the level templates, photographed
// under every background into one PNG each, named block + background. Builds its own capture
// rig (camera, light, one framed copy of each block's meshes) in the active scene and removes it
// afterwards. Needs a graphics context.
class BlockIconCapture {
public:
    explicit BlockIconCapture(engine::World& world) : _world(world) {}

    // The blocks of the levels' structures in throw order, each block name once (the icon files
    // are named after the blocks).
    static std::vector<const engine::SceneObject*> CollectBlocks(
        std::span<const engine::Ref<Level>> levels);
    // Writes the icons of these levels under these backgrounds into `folder`; returns the number
    // of files written.
    engine::Result<size_t> Capture(std::span<const engine::Ref<Level>> levels,
                                   const BackgroundController& backgrounds,
                                   const std::filesystem::path& folder);
    // The same for the level list and backgrounds of a scene file ("Game"), into
    // "Resources/BlockIcons" of the assets folder. The scene is read, not started.
    engine::Result<size_t> CaptureScene(std::string_view sceneName = "Game");

    void SetIconSize(const engine::Vec2& size) { _iconSize = size; }

private:
    IconsScreanshot& BuildRig(engine::SceneObject& root,
                              std::span<const engine::SceneObject* const> blocks);

    engine::World& _world;
    engine::Vec2 _iconSize{256, 256};
};

}  // namespace game
