#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/interior/IconData.h"

namespace engine {
class Camera;
}

namespace game {

class BackgroundController;

// Development tool: photographs every child of `_parentTake` under every background's
// materials and writes each picture as a PNG named block + background.
class IconsScreanshot : public engine::Component {
    ENGINE_COMPONENT(IconsScreanshot)
public:
    static constexpr int kMaxIconSide = 4096;

    void Reflect(engine::FieldVisitor& v) override;

    // With the scene's background controller. Returns the number of files written.
    engine::Result<size_t> TakeIcons();
    engine::Result<size_t> TakeIcons(BackgroundController& backgrounds);
    // Renders `_camera` once into an icon-sized target and writes the picture to `path`.
    engine::Result<void> TakeIcon(const std::filesystem::path& path);

    // Where the icons go: "Resources/BlockIcons" in the assets folder unless set.
    std::filesystem::path IconsFolder() const;
    void SetIconsFolder(std::filesystem::path folder) { _iconsFolder = std::move(folder); }
    // A block or background name that can stand in a file name: not empty, no path
    // separators, no "." or "..", no control characters.
    static bool IsSafeNamePart(std::string_view name);

    void SetCamera(engine::Camera* camera);
    void SetIconSize(const engine::Vec2& size) { _iconSize = size; }
    void SetParentTake(engine::Transform* parent) { _parentTake = parent; }
    std::vector<IconData>& IconDatas() { return _iconDatas; }

private:
    engine::Result<engine::Vec2i> IconPixels() const;

    engine::Ref<engine::Camera> _camera;
    engine::Vec2 _iconSize{256, 256};
    engine::Ref<engine::Transform> _parentTake;
    std::vector<IconData> _iconDatas;
    std::filesystem::path _iconsFolder;
};

}  // namespace game
