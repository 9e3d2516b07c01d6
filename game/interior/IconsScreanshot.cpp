/*
 * Renders a picture of each block under each background and saves it as a PNG file. TakeIcons
 * checks the whole setup before it changes the scene, then hides the blocks and shows them one at
 * a time, calling TakeIcon for each. TakeIcon lends the camera a temporary render target, reads
 * the pixels back and writes them out. Failures travel back as Result values, and the first one
 * ends the run.
 */
#include "game/interior/IconsScreanshot.h"

#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Png.h"
#include "engine/render/RenderTarget.h"
#include "engine/serial/AssetDatabase.h"
#include "game/interior/BackgroundController.h"

namespace game {

void IconsScreanshot::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_camera", _camera);
    engine::Field(v, "_iconSize", _iconSize);
    engine::Field(v, "_parentTake", _parentTake);
    engine::Field(v, "IconDatas", _iconDatas);
}

void IconsScreanshot::SetCamera(engine::Camera* camera) {
    _camera = camera;
}

// Setting an empty folder brings the default back. Without an asset database the root is the
// relative path "assets", which depends on the working directory.
std::filesystem::path IconsScreanshot::IconsFolder() const {
    if (!_iconsFolder.empty()) return _iconsFolder;
    const auto* assets = GetWorld().FindModule<engine::AssetDatabase>();
    const std::filesystem::path root = assets ? assets->Root() : std::filesystem::path("assets");
    return root / "Resources" / "BlockIcons";
}

bool IconsScreanshot::IsSafeNamePart(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there, fall
    // below 0x20 and be refused as control characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

engine::Result<engine::Vec2i> IconsScreanshot::IconPixels() const {
    const float w = std::round(_iconSize.x), h = std::round(_iconSize.y);
    // Written as a negated "all in range" test so that NaN, which fails every comparison, is
    // refused too. Sizes are rounded first: 255.6 becomes 256, while 0.4 becomes 0 and is refused.
    // The casts to int below therefore get only values from 1 to kMaxIconSide.
    if (!(w >= 1 && h >= 1 && w <= kMaxIconSide && h <= kMaxIconSide))
        return engine::Result<engine::Vec2i>::Fail(
            "IconsScreanshot on '" + Owner().Name() + "': _iconSize (" +
            std::to_string(_iconSize.x) + ", " + std::to_string(_iconSize.y) +
            ") must be whole pixels from 1 to " + std::to_string(kMaxIconSide));
    return engine::Vec2i(static_cast<int>(w), static_cast<int>(h));
}

engine::Result<size_t> IconsScreanshot::TakeIcons() {
    auto* backgrounds = GetWorld().FindComponent<BackgroundController>(true);
    if (!backgrounds)
        return engine::Result<size_t>::Fail("IconsScreanshot on '" + Owner().Name() +
                                            "': the scene has no BackgroundController");
    return TakeIcons(*backgrounds);
}

engine::Result<size_t> IconsScreanshot::TakeIcons(BackgroundController& backgrounds) {
    const std::string where = "IconsScreanshot on '" + Owner().Name() + "': ";
    using Fail = engine::Result<size_t>;
    if (!_parentTake) return Fail::Fail(where + "_parentTake is not set");
    if (!_camera) return Fail::Fail(where + "_camera is not set");
    // TakeIcon makes the same size check for direct callers; making it here reports a bad size
    // before any block is hidden.
    if (auto pixels = IconPixels(); !pixels) return Fail::Fail(pixels.ErrorMessage());
    if (backgrounds.Backgrounds().empty())
        return Fail::Fail(where + "the BackgroundController has no backgrounds");

    // Names become file names: refuse any that could leave the icons folder.
    std::vector<engine::Ref<engine::SceneObject>> blocks;
    for (engine::Transform* child : _parentTake->Children()) {
        if (!IsSafeNamePart(child->Owner().Name()))
            return Fail::Fail(where + "block '" + child->Owner().Name() +
                              "' has a name that cannot be part of a file name");
        blocks.emplace_back(&child->Owner());
    }
    // One name is stored per background, in the same order, so an index into this list is also the
    // index of the background.
    std::vector<std::string> names;
    for (const BackgroundData& background : backgrounds.Backgrounds()) {
        if (!IsSafeNamePart(background.Name))
            return Fail::Fail(where + "background '" + background.Name +
                              "' has a name that cannot be part of a file name");
        names.push_back(background.Name);
    }

    const std::filesystem::path folder = IconsFolder();
    std::error_code error;
    // A folder that already exists is not an error, and the error_code overload reports failures
    // without throwing.
    std::filesystem::create_directories(folder, error);
    if (error)
        return Fail::Fail(where + "cannot make the icons folder " + folder.string() + ": " +
                          error.message());

    // All blocks are hidden so that each picture shows only the one switched on for it. They are
    // not switched back on afterwards: the run leaves them inactive and the last applied
    // background in place.
    for (const engine::Ref<engine::SceneObject>& block : blocks) block->SetActive(false);
    const size_t total = blocks.size() * names.size();
    size_t written = 0;
    // Backgrounds form the outer loop, so materials are switched once per background and not once
    // per picture: 12 blocks under 3 backgrounds take 3 switches for 36 files.
    for (size_t b = 0; b < names.size(); ++b) {
        backgrounds.InstanteSetMaterials(static_cast<int>(b));
        for (const engine::Ref<engine::SceneObject>& block : blocks) {
            // A block destroyed during the run is skipped, in which case the count of written
            // files ends below the total.
            if (!block) continue;
            block->SetActive(true);
            const std::filesystem::path path = folder / (block->Name() + names[b] + ".png");
            auto taken = TakeIcon(path);
            // The block is hidden before the result is looked at, so a failed picture does not
            // leave it visible. Files written before a failure stay on disk.
            block->SetActive(false);
            if (!taken) return Fail::Fail(taken.ErrorMessage());
            ++written;
            GetWorld().Log().Info("Icon " + std::to_string(written) + "/" + std::to_string(total) +
                                  ": " + path.string());
        }
    }
    return written;
}

// Can be called on its own, so it checks the camera and size itself. It photographs whatever the
// camera sees at that moment.
engine::Result<void> IconsScreanshot::TakeIcon(const std::filesystem::path& path) {
    const std::string where = "IconsScreanshot on '" + Owner().Name() + "': ";
    if (!_camera) return engine::Result<void>::Fail(where + "_camera is not set");
    auto size = IconPixels();
    if (!size) return engine::Result<void>::Fail(size.ErrorMessage());
    auto target = engine::RenderTarget::Create(size.Value().x, size.Value().y, 24, "Icon");
    if (!target) return engine::Result<void>::Fail(where + target.ErrorMessage());

    engine::Camera& camera = *_camera;
    camera.SetTargetTexture(target.Value().get());
    auto drawn = camera.Render();
    engine::Result<engine::Image> pixels =
        drawn
            ? GetWorld().Module<engine::Graphics>().GetRenderer()->ReadPixels(target.Value().get())
            : engine::Result<engine::Image>::Fail(drawn.ErrorMessage());
    // Detached whether or not the drawing worked, and before any return, because the target is
    // released when this method ends and the camera must not keep pointing to it.
    camera.SetTargetTexture(nullptr);
    if (!pixels)
        return engine::Result<void>::Fail(where + "icon " + path.string() + ": " +
                                          pixels.ErrorMessage());
    auto saved = engine::WritePng(path, pixels.Value());
    if (!saved) return engine::Result<void>::Fail(where + saved.ErrorMessage());
    return {};
}

}  // namespace game
