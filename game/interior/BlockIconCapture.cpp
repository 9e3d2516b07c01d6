/*
 * Photographs the blocks of the level templates once per distinct icon name, using a temporary rig
 * of camera, light and mesh copies. CaptureScene reads the levels and backgrounds from a stored
 * scene and passes them to Capture, which collects the blocks, derives their file names and target
 * folder, and builds the rig. IconsScreanshot then takes the pictures with a BackgroundController
 * on the rig, and the rig is destroyed afterwards. The blocks themselves are only read; their
 * meshes and materials are shared with the copies.
 */
#include "game/interior/BlockIconCapture.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/BlockContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/IconsScreanshot.h"

namespace game {

namespace {

// Three-quarter view from above the front left. A framed block's bounding sphere has the radius
// of a unit cube's, which this distance keeps in view at the field of view below.
constexpr float kFieldOfView = 30;
// The framed sphere has radius sqrt(3) / 2 = 0.866. Half the field of view is 15 degrees, so it
// fits from 0.866 / sin(15) = 3.35 on, and 3.4 leaves only a small margin. A change to the angle
// needs a new distance.
constexpr float kCameraDistance = 3.4f;
const engine::Quat kViewRotation = engine::Euler(25, 35, 0);

// A copy of the active meshes of a tree and nothing else: the block's gameplay components have
// no business running in the capture.
engine::SceneObject& CopyVisuals(engine::World& world, const engine::SceneObject& source,
                                 engine::Transform* parent) {
    engine::SceneObject& copy = world.CreateObject(source.Name(), parent);
    copy.SetLayer(source.Layer());
    const engine::Transform& from = source.GetTransform();
    // Local values keep each part in its place relative to its parent. BuildRig later replaces
    // them on the topmost copy.
    copy.GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    copy.GetTransform().SetLocalScale(from.LocalScale());
    const auto* filter = source.GetComponent<engine::MeshFilter>();
    const auto* renderer = source.GetComponent<engine::MeshRenderer>();
    // An object without both components is still copied as a bare transform, because its children
    // hang from it and need its pose.
    if (filter && renderer) {
        copy.AddComponent<engine::MeshFilter>().SetSharedMesh(filter->SharedMesh());
        std::vector<engine::Material*> materials;
        // The copy refers to the same materials as the source, so colours and textures put onto
        // the shared materials appear in the picture.
        for (const engine::Ref<engine::Material>& m : renderer->SharedMaterials())
            materials.push_back(m.Get());
        copy.AddComponent<engine::MeshRenderer>().SetMaterials(materials);
    }
    // Inactive children are left out with everything below them. The active state of the topmost
    // object is not checked here.
    for (const engine::Transform* child : from.Children())
        if (child->Owner().ActiveSelf()) CopyVisuals(world, child->Owner(), &copy.GetTransform());
    return copy;
}

// Centres the copy on the origin and scales its bounds to the diagonal of a unit cube; false
// when it shows nothing.
bool Frame(engine::SceneObject& copy) {
    // Expects the copy at local position zero under parents that are not moved, as BuildRig leaves
    // it. The measured bounds are in world space while the correction is written to the local
    // position, so the two agree only under that condition.
    std::vector<engine::MeshRenderer*> renderers;
    copy.GetComponentsInChildren(renderers, true);
    engine::Bounds bounds;
    bool any = false;
    for (const engine::MeshRenderer* renderer : renderers) {
        const auto* filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const engine::Bounds b = engine::TransformBounds(
            filter->SharedMesh()->GetBounds(), renderer->GetTransform().LocalToWorldMatrix());
        // The first bounds replace the default value instead of extending it; otherwise the origin
        // could be counted as part of the block.
        if (any) {
            bounds.Encapsulate(b);
        } else {
            bounds = b;
            any = true;
        }
    }
    const float diagonal = engine::Magnitude(bounds.Size());
    // Written as a negation so that a NaN diagonal is refused too, along with a zero one that
    // would divide by zero below.
    if (!any || !(diagonal > 0)) return false;
    engine::Transform& t = copy.GetTransform();
    // A cube of side 2 has a diagonal of 3.46, which gives a factor of 0.5 and brings it to side
    // 1.
    const float factor = std::sqrt(3.0f) / diagonal;
    t.SetLocalScale(t.LocalScale() * factor);
    // Scaling about the copy's position also scales the offset of the centre: a centre at (0, 1,
    // 0) with factor 0.5 ends at (0, 0.5, 0), so that much is subtracted.
    t.SetLocalPosition(t.LocalPosition() - bounds.center * factor);
    return true;
}

}  // namespace

std::vector<const engine::SceneObject*> BlockIconCapture::CollectBlocks(
    std::span<const engine::Ref<Level>> levels) {
    std::vector<const engine::SceneObject*> blocks;
    // The set only detects repeats, by object identity. The vector keeps the order of first
    // appearance, which decides in Capture which of several blocks with the same name is
    // photographed.
    std::set<const engine::SceneObject*> seen;
    for (const engine::Ref<Level>& level : levels) {
        if (!level) continue;
        for (StructContainer& structure : level->StructContainers()) {
            if (!structure.BuildStruct) continue;
            for (const BlockContainer& container : structure.BuildStruct->BlockContainers())
                if (container.Block && seen.insert(&container.Block->Owner()).second)
                    blocks.push_back(&container.Block->Owner());
        }
    }
    return blocks;
}

// Recovers the common file stem from the icons the block already refers to, so that new pictures
// get the same names. For backgrounds Forest and Beach, icons at Icons/RoomForest and
// Icons/RoomBeach give the stem Room and the folder Icons. Any doubt on the way returns the
// block's own name with an empty folder.
BlockIconCapture::IconName BlockIconCapture::IconNameOf(
    const engine::SceneObject& block, std::span<const BackgroundData> backgrounds) const {
    const IconName own{block.Name(), {}};
    const auto* assets = _world.FindModule<engine::AssetDatabase>();
    auto* buildBlock = block.GetComponent<BuildBlock>();
    if (!assets || !buildBlock || backgrounds.empty()) return own;
    // The icon list is reached through the block's reflected fields. Both the name and the exact
    // type are compared, because the cast from the untyped value pointer is valid only for that
    // type.
    engine::FieldList fields;
    buildBlock->Reflect(fields);
    const std::vector<engine::Ref<engine::Sprite>>* icons = nullptr;
    for (const auto& entry : fields.entries)
        if (entry.name == "_blockIcons" &&
            entry.field.type == &engine::FieldTypeOf<std::vector<engine::Ref<engine::Sprite>>>())
            icons = static_cast<const std::vector<engine::Ref<engine::Sprite>>*>(entry.field.value);
    if (!icons || icons->empty()) return own;
    // A block shows icon (background index modulo its icon count): background b's file is that
    // icon's, and all of them must share one stem.
    std::string stem;
    for (size_t b = 0; b < backgrounds.size(); ++b) {
        // With two icons and three backgrounds, the third background uses icon 0 again. That
        // icon's path must then end in the third name as well, or the block falls back to its own
        // name.
        const engine::Ref<engine::Sprite>& icon = (*icons)[b % icons->size()];
        if (!icon) return own;
        // Only an icon that the asset database names by an asset path can yield a stem.
        const nlohmann::ordered_json named = assets->Name(*icon);
        const auto asset = named.find("asset");
        if (asset == named.end() || !asset->is_string()) return own;
        const std::string path = asset->get<std::string>();
        const std::string& background = backgrounds[b].Name;
        if (path.size() <= background.size() ||
            path.compare(path.size() - background.size(), background.size(), background) != 0)
            return own;
        // Cuts the background's name off the end of the path. The size check above guarantees that
        // at least one character remains.
        const std::string base = path.substr(0, path.size() - background.size());
        if (b == 0)
            stem = base;
        else if (base != stem)
            return own;
    }
    const std::filesystem::path file(stem);
    return {file.filename().string(), file.parent_path().generic_string()};
}

IconsScreanshot& BlockIconCapture::BuildRig(engine::SceneObject& root,
                                            std::span<const Named> blocks) {
    // Builds everything below the given root, so destroying the root removes the whole rig.
    engine::Transform& at = root.GetTransform();

    engine::SceneObject& eye = _world.CreateObject("IconCamera", &at);
    // Stepping back from the origin against the view direction puts the origin, where Frame
    // centres each copy, in the middle of the picture.
    eye.GetTransform().SetPositionAndRotation(
        -(kViewRotation * engine::vec3::Forward) * kCameraDistance, kViewRotation);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetFieldOfView(kFieldOfView);
    // The framed sphere lies between about 2.5 and 4.3 from the camera, well inside both clip
    // planes.
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(20);
    // A clear background: the icons are drawn over the blocks queue.
    camera.SetBackgroundColor(engine::Color::Clear());

    engine::SceneObject& sun = _world.CreateObject("IconLight", &at);
    sun.GetTransform().SetRotation(engine::Euler(50, -30, 0));
    sun.AddComponent<engine::Light>().SetShadows(engine::LightShadows::None);

    engine::SceneObject& take = _world.CreateObject("Take", &at);
    for (const Named& named : blocks) {
        const engine::SceneObject& block = *named.block;
        engine::SceneObject& copy = CopyVisuals(_world, block, &take.GetTransform());
        copy.SetName(named.name);
        // The copy has lost the block's parents, so the block's world rotation and scale take the
        // place of its local ones. The zero position is what Frame relies on and must be set
        // before it runs.
        copy.GetTransform().SetLocalPositionAndRotation(engine::vec3::Zero,
                                                        block.GetTransform().Rotation());
        copy.GetTransform().SetLocalScale(block.GetTransform().LossyScale());
        // A block stored inactive still has to be seen in its picture.
        copy.SetActive(true);
        // A block without visible meshes stays in the rig; the warning does not stop the capture.
        if (!Frame(copy))
            _world.Log().Warning("Icon capture: block '" + block.Name() +
                                 "' has no meshes; its icons show nothing");
    }

    auto& shot = root.AddComponent<IconsScreanshot>();
    shot.SetCamera(&camera);
    shot.SetIconSize(_iconSize);
    shot.SetParentTake(&take.GetTransform());
    return shot;
}

engine::Result<size_t> BlockIconCapture::Capture(std::span<const engine::Ref<Level>> levels,
                                                 const BackgroundController& backgrounds,
                                                 const std::filesystem::path& folder) {
    // Checked before anything is created, so a run without a renderer fails without leaving
    // objects in the world.
    const engine::Graphics* graphics = _world.FindModule<engine::Graphics>();
    if (!graphics || !graphics->GetRenderer())
        return engine::Result<size_t>::Fail(
            "Icon capture needs a graphics context: run with --offscreen or a window");
    const std::vector<const engine::SceneObject*> blocks = CollectBlocks(levels);
    if (blocks.empty())
        return engine::Result<size_t>::Fail("Icon capture: the " + std::to_string(levels.size()) +
                                            " level templates hold no blocks");

    // One file set per name: blocks of one kind share their icons.
    std::vector<Named> named;
    std::set<std::string, std::less<>> taken;
    // Takes the first folder found among the icons. A block whose icons lie elsewhere is filed
    // under its own name, unless the caller gave a folder, in which case all the icons go there
    // anyway.
    std::string iconFolder;
    for (const engine::SceneObject* block : blocks) {
        IconName name = IconNameOf(*block, backgrounds.Backgrounds());
        if (!name.folder.empty()) {
            if (iconFolder.empty()) iconFolder = name.folder;
            if (name.folder != iconFolder && folder.empty()) {
                _world.Log().Warning("Icon capture: block '" + block->Name() +
                                     "' keeps its icons in " + name.folder + ", not " + iconFolder +
                                     "; filed by its own name");
                name = {block->Name(), {}};
            }
        }
        // The first block with a stem provides the picture; later ones with the same stem are
        // dropped, since they would write to the same files.
        if (taken.insert(name.stem).second) named.push_back({block, name.stem});
    }
    // The caller's folder comes first, then the folder the existing icons share, and last
    // Resources/BlockIcons below the asset root.
    std::filesystem::path target = folder;
    if (target.empty()) {
        const auto* assets = _world.FindModule<engine::AssetDatabase>();
        const std::filesystem::path root = assets ? assets->Root() : "assets";
        target = iconFolder.empty() ? root / "Resources" / "BlockIcons" : root / iconFolder;
    }

    engine::SceneObject& root = _world.CreateObject("IconCapture");
    // A reference that can be tested after the pictures are taken, so the rig is destroyed only if
    // it still exists.
    engine::Ref<engine::SceneObject> rig(&root);
    // A live controller with the same backgrounds: the given one may sit in a scene that is
    // only read, not run.
    auto& controller = root.AddComponent<BackgroundController>();
    controller.SetBackgrounds(backgrounds.Backgrounds());
    IconsScreanshot& shot = BuildRig(root, named);
    shot.SetIconsFolder(target);
    // The result is held until the rig has been removed, so a failed capture cleans up in the same
    // way as a successful one.
    auto written = shot.TakeIcons(controller);
    if (rig) _world.DestroyImmediate(rig.Get());
    return written;
}

engine::Result<size_t> BlockIconCapture::CaptureScene(std::string_view sceneName) {
    auto& assets = _world.Module<engine::AssetDatabase>();
    auto scene = assets.BuildScene(sceneName);
    if (!scene) return engine::Result<size_t>::Fail("Icon capture: " + scene.ErrorMessage());
    WorldManager* worldManager = nullptr;
    BackgroundController* backgrounds = nullptr;
    // Searches the roots in order and keeps the first match of each kind, inactive objects
    // included. The two components may sit under different roots.
    for (engine::Transform* root : scene.Value()->Roots()) {
        if (!worldManager) worldManager = root->Owner().GetComponentInChildren<WorldManager>(true);
        if (!backgrounds)
            backgrounds = root->Owner().GetComponentInChildren<BackgroundController>(true);
    }
    const std::string where = "Icon capture: scene '" + std::string(sceneName) + "' has no ";
    if (!worldManager) return engine::Result<size_t>::Fail(where + "WorldManager (the level list)");
    if (!backgrounds) return engine::Result<size_t>::Fail(where + "BackgroundController");
    // LevelTemplate logs an entry it cannot load and returns nullptr; CollectBlocks skips it, so
    // the remaining levels are still captured.
    std::vector<engine::Ref<Level>> levels;
    for (size_t i = 0; i < worldManager->Levels().size(); ++i)
        levels.emplace_back(worldManager->LevelTemplate(i));
    // No folder is passed, so Capture chooses the target from the existing icons.
    return Capture(levels, *backgrounds);
}

}  // namespace game
