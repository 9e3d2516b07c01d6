// Block icon capture: every block of a level under every background, one PNG each, offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Png.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/CoreFixture.h"
#include "game/core/Level.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/BlockIconCapture.h"
#include "game/interior/IconsScreanshot.h"
#include "support/WorldFixture.h"

namespace {

using coretest::FieldOf;
namespace fs = std::filesystem;

// Templates live in a scene of their own, apart from the world that takes the pictures. All blocks
// share one material and both backgrounds recolour it, so the colour found in an icon tells which
// background was on when it was taken.
class IconCaptureTest : public enginetest::WorldFixture {
protected:
    IconCaptureTest() : stored("templates") {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Clearing it first matters because some tests check that a file is absent, and a leftover
        // from an earlier process with the same id would fail them.
        folder = fs::temp_directory_path() / ("cranehouse-icons-" + std::to_string(getpid()));
        fs::remove_all(folder);
        // Info lines go to said, where Written() looks for the icons; anything of another type
        // counts as a problem.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            (m.type == engine::LogType::Info ? said : problems).push_back(m.text);
        });
    }
    ~IconCaptureTest() override { fs::remove_all(folder); }

    void SetUp() override {
        // Attached here and not in the constructor because a fatal gtest assertion returns from
        // its function, which a constructor does not allow.
        auto context = engine::GraphicsContext::CreateOffscreen(64, 64);
        ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
        ASSERT_TRUE(
            world.Module<engine::Graphics>().AttachContext(std::move(context).Value()).Ok());
        backgrounds = &Make("Backgrounds").AddComponent<game::BackgroundController>();
        backgrounds->SetBackgrounds(
            {Background("A", engine::Color::Red()), Background("B", engine::Color::Blue())});
    }

    game::BackgroundData Background(const char* name, const engine::Color& color) {
        game::BackgroundData b;
        b.Name = name;
        // Both backgrounds list the same material, so applying B overwrites the colour that A gave
        // it.
        b.ColorAndMaterialContainers().push_back({"Blocks", color, {&wood}});
        return b;
    }

    // A level template of one structure with blocks of these names, stored, never started.
    game::Level& LevelOf(const std::vector<std::string>& names) {
        engine::SceneObject& root = stored.CreateObject("Level");
        auto& level = root.AddComponent<game::Level>();
        engine::SceneObject& house = stored.CreateObject("House", &root.GetTransform());
        auto& structure = house.AddComponent<game::BuildStruct>();
        // A reference to the structure's own list, so the loop below fills the structure directly
        // and needs no write back.
        auto& blocks = FieldOf<std::vector<game::BlockContainer>>(structure, "_blockContainers");
        float x = 0;
        for (const std::string& name : names) {
            engine::SceneObject& block = stored.CreateObject(name, &house.GetTransform());
            // The step is added before use: the first block stands at x = 3, the second at 6. With
            // boxes 2 wide this leaves a gap of 1 between neighbours.
            block.GetTransform().SetPosition({x += 3, 0, 0});
            auto mesh = engine::meshes::Box({2, 1, 0.5f});
            // Each block owns its mesh, while the material on the next line is one object for all
            // of them.
            block.AddComponent<engine::MeshFilter>().SetOwnedMesh(std::move(mesh).Value());
            block.AddComponent<engine::MeshRenderer>().SetSharedMaterial(&wood);
            blocks.push_back({&block.AddComponent<game::BuildBlock>(), nullptr});
        }
        game::StructContainer container;
        container.BuildStruct = &structure;
        FieldOf<std::vector<game::StructContainer>>(level, "_structContainers")
            .push_back(container);
        return level;
    }

    // Gets the icon names from the log, in the order they were written. Taking the file name of
    // the whole line cuts at the last slash, so a line must start with the word Icon and end in
    // the path: one that ends in /icons/Wall1A.png gives Wall1A.png.
    std::vector<std::string> Written() const {
        std::vector<std::string> files;
        for (const std::string& line : said)
            if (line.rfind("Icon ", 0) == 0) files.push_back(fs::path(line).filename().string());
        return files;
    }

    engine::Scene stored;
    engine::Material wood;
    game::BackgroundController* backgrounds = nullptr;
    fs::path folder;
    std::vector<std::string> said, problems;
};

TEST_F(IconCaptureTest, WritesOneIconPerBlockAndBackgroundInTheirColours) {
    game::Level& level = LevelOf({"Wall1", "Roof1"});
    game::BlockIconCapture capture(world);
    capture.SetIconSize({48, 32});
    // The capture takes references to levels, not levels, so a list may hold empty entries, as the
    // tests below use.
    const engine::Ref<game::Level> levels[] = {&level};

    auto written = capture.Capture(levels, *backgrounds, folder);

    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    EXPECT_EQ(written.Value(), 4u);
    // Two blocks under two backgrounds make the 4 files. The order shows that all blocks are taken
    // under one background before the next is applied.
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"Wall1A.png", "Roof1A.png", "Wall1B.png", "Roof1B.png"}));
    // One file from each background is enough to tell the colours apart: A must come out red and B
    // blue.
    for (const auto& [file, red] : {std::pair{"Wall1A.png", true}, {"Roof1B.png", false}}) {
        auto icon = engine::ReadPng(folder / file);
        ASSERT_TRUE(icon.Ok()) << icon.ErrorMessage();
        EXPECT_EQ(icon.Value().width, 48);
        EXPECT_EQ(icon.Value().height, 32);
        // The centre of a 48 by 32 icon, where the block is. Comparing red with blue instead of
        // testing exact values leaves room for shading.
        const engine::Rgba8 middle = icon.Value().Pixel(24, 16);
        EXPECT_EQ(middle.r > middle.b, red) << file;
        EXPECT_EQ(icon.Value().Pixel(0, 0).a, 0) << "the background stays clear";
    }
    EXPECT_EQ(wood.GetMainColor(), engine::Color::Blue()) << "the last background's look stays";
    EXPECT_EQ(world.FindObject("IconCapture"), nullptr) << "the rig is removed";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(IconCaptureTest, BlocksOfOneNameShareTheirIconsAcrossLevels) {
    game::Level& first = LevelOf({"Wall1", "Roof1"});
    game::Level& second = LevelOf({"Roof1", "Floor2"});
    // The empty entry between the two levels must be passed over without ending the walk.
    const engine::Ref<game::Level> levels[] = {&first, nullptr, &second};
    // Collecting does not merge names: 2 blocks and 2 blocks give 4, with Roof1 in there twice.
    // The merging shows in the files below, 3 names under 2 backgrounds.
    EXPECT_EQ(game::BlockIconCapture::CollectBlocks(levels).size(), 4u);

    auto written = game::BlockIconCapture(world).Capture(levels, *backgrounds, folder);
    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    EXPECT_EQ(Written(), (std::vector<std::string>{"Wall1A.png", "Roof1A.png", "Floor2A.png",
                                                   "Wall1B.png", "Roof1B.png", "Floor2B.png"}));
}

TEST_F(IconCaptureTest, BlocksThatNameTheirIconsAreFiledWhereTheyLoadThem) {
    // An assets folder with one icon per background for a kind of block, "Arch".
    const fs::path root = folder / "assets";
    fs::create_directories(root / "icons");
    // The placeholders are 4 by 4, so the width read back at the end tells an old file from a new
    // one.
    for (const char* background : {"A", "B"})
        ASSERT_TRUE(engine::WritePng(root / "icons" / (std::string("Arch") + background + ".png"),
                                     engine::Image(4, 4))
                        .Ok());
    // The loaders must be registered before the sprites are loaded below.
    auto& assets = world.AddModule<engine::AssetDatabase>(root);
    engine::RegisterRenderAssets(assets);
    game::Level& level = LevelOf({"ArchLeft", "ArchRight", "Plain"});
    for (const char* placed : {"ArchLeft", "ArchRight"}) {
        auto& block =
            *stored.Find("Level/House/" + std::string(placed))->GetComponent<game::BuildBlock>();
        auto& icons = FieldOf<std::vector<engine::Ref<engine::Sprite>>>(block, "_blockIcons");
        // The icons are listed in the order of the backgrounds, A then B, and the first entry ends
        // up as the file for A. Both Arch blocks name the same two files, so they share one icon
        // per background.
        for (const char* name : {"icons/ArchA", "icons/ArchB"}) {
            auto icon = assets.Load<engine::Sprite>(name);
            ASSERT_TRUE(icon) << icon.ErrorMessage();
            icons.push_back(icon.Value());
        }
    }
    const engine::Ref<game::Level> levels[] = {&level};

    // No folder is given here, so the icons go by the assets: the Arch icons to the files they
    // were loaded from, and Plain, which names none, into the icons folder beside them.
    auto written = game::BlockIconCapture(world).Capture(levels, *backgrounds);

    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    // The Arch files carry the name of the sprite, not of the blocks ArchLeft and ArchRight.
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"ArchA.png", "PlainA.png", "ArchB.png", "PlainB.png"}));
    auto icon = engine::ReadPng(root / "icons" / "ArchB.png");
    ASSERT_TRUE(icon.Ok());
    // No size was set on this capture, so 256 is its default width.
    EXPECT_EQ(icon.Value().width, 256) << "the placeholder was replaced";
    EXPECT_TRUE(fs::exists(root / "icons" / "PlainB.png"));
}

TEST_F(IconCaptureTest, NamesThatCouldLeaveTheFolderAreRefusedBeforeAnythingIsWritten) {
    for (const char* bad : {"../Escape", "a/b", "..", ""}) {
        SCOPED_TRACE(bad);
        // The good block comes first on purpose. If names were checked one at a time while
        // writing, Wall1A.png would exist by the time the bad name is met.
        game::Level& level = LevelOf({"Wall1", bad});
        game::BlockIconCapture capture(world);
        const engine::Ref<game::Level> levels[] = {&level};
        auto written = capture.Capture(levels, *backgrounds, folder);
        ASSERT_FALSE(written.Ok());
        EXPECT_NE(written.ErrorMessage().find("cannot be part of a file name"), std::string::npos)
            << written.ErrorMessage();
        EXPECT_FALSE(fs::exists(folder / "Wall1A.png"));
    }
    // Where the first bad name would have landed: ../Escape with A and .png added, one level above
    // the folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "EscapeA.png"));
}

TEST_F(IconCaptureTest, ALevelListWithoutBlocksOrAGraphicsContextSaysSo) {
    const engine::Ref<game::Level> none[] = {nullptr};
    auto nothing = game::BlockIconCapture(world).Capture(none, *backgrounds, folder);
    ASSERT_FALSE(nothing.Ok());
    EXPECT_NE(nothing.ErrorMessage().find("hold no blocks"), std::string::npos);

    // A world with no graphics context attached. The level does hold a block, so the failure
    // cannot come from the empty list tested above.
    engine::World bare;
    game::Level& level = LevelOf({"Wall1"});
    const engine::Ref<game::Level> levels[] = {&level};
    auto blind = game::BlockIconCapture(bare).Capture(levels, *backgrounds, folder);
    ASSERT_FALSE(blind.Ok());
    EXPECT_NE(blind.ErrorMessage().find("graphics context"), std::string::npos);
}

TEST_F(IconCaptureTest, ABadIconSizeIsReportedWithTheTool) {
    engine::SceneObject& tool = Make("Tool");
    auto& shot = tool.AddComponent<game::IconsScreanshot>();
    shot.SetParentTake(&Make("Take", &tool.GetTransform()).GetTransform());
    // The size is wrong from the start, yet the first error must be about the camera: that is
    // checked before the size.
    shot.SetIconSize({0, 64});
    shot.SetIconsFolder(folder);
    auto taken = shot.TakeIcons(*backgrounds);
    ASSERT_FALSE(taken.Ok());
    EXPECT_NE(taken.ErrorMessage().find("_camera is not set"), std::string::npos);
    engine::SceneObject& eye = Make("Eye");
    shot.SetCamera(&eye.AddComponent<engine::Camera>());
    // With the camera set, the same call gets as far as the width of 0.
    taken = shot.TakeIcons(*backgrounds);
    ASSERT_FALSE(taken.Ok());
    EXPECT_NE(taken.ErrorMessage().find("_iconSize"), std::string::npos) << taken.ErrorMessage();
}

}  // namespace
