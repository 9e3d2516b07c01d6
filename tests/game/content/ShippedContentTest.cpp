// Every scene, template, material, texture and icon the game ships loads through the asset
// database, as the program loads it.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace gamecontent {
namespace {

// ExpectAllLoad loads each name as T and passes the result to ExpectPixelsDecode, where overload
// resolution picks the check. Textures and sprites get their pixels decoded; other types, such as
// materials, convert to engine::Object and need nothing more than loading.
class ShippedContentTest : public ContentFixture {
protected:
    // Loading reads a PNG's header only; the pixels are decoded when first drawn.
    static void ExpectPixelsDecode(const engine::Object&, const std::string&) {}
    static void ExpectPixelsDecode(const engine::Texture& texture, const std::string& name) {
        EXPECT_FALSE(texture.Pixels().Empty()) << name;
        EXPECT_EQ(texture.DecodeError(), "") << name;
    }
    // A sprite is checked through its texture. The ASSERT leaves only this helper, so the names
    // after it are still tried.
    static void ExpectPixelsDecode(const engine::Sprite& sprite, const std::string& name) {
        ASSERT_NE(sprite.GetTexture(), nullptr) << name;
        ExpectPixelsDecode(*sprite.GetTexture(), name);
    }

    template <class T>
    void ExpectAllLoad(const std::vector<std::string>& names, const char* folder) {
        // An empty list would make the loop pass without loading anything, for instance after a
        // folder was renamed, because ShippedNames returns no names for a missing folder.
        EXPECT_FALSE(names.empty()) << "nothing shipped under " << folder;
        for (const std::string& name : names) {
            auto loaded = assets.Load<T>(name);
            EXPECT_TRUE(loaded) << name << ": " << loaded.ErrorMessage();
            if (loaded) ExpectPixelsDecode(*loaded.Value(), name);
        }
    }
};

TEST_F(ShippedContentTest, TemplatesLoad) {
    for (const char* folder : {"templates/levels", "templates/blocks"})
        ExpectAllLoad<engine::SceneObject>(ShippedNames(folder, ".json"), folder);
}

TEST_F(ShippedContentTest, MaterialsLoad) {
    // The furniture's own materials are the interior's and loaded by its tests.
    ExpectAllLoad<engine::Material>(ShippedNames("materials", ".mat.json", "materials/furniture"),
                                    "materials");
}

TEST_F(ShippedContentTest, TexturesAndSpritesLoad) {
    std::vector<std::string> textures;
    // rfind with position 0 can match only at the start, so it acts as a prefix test. Names under
    // sprites and icons are left out here because they are loaded as Sprite below.
    for (const std::string& name : ShippedNames("textures", ".png"))
        if (name.rfind("textures/sprites/", 0) != 0 && name.rfind("textures/icons/", 0) != 0)
            textures.push_back(name);
    ExpectAllLoad<engine::Texture>(textures, "textures");
    ExpectAllLoad<engine::Sprite>(ShippedNames("textures/sprites", ".png"), "textures/sprites");
    ExpectAllLoad<engine::Sprite>(ShippedNames("textures/icons", ".png"), "textures/icons");
}

// Uses the folder of links, where scenes/Game.json is the generated scene; ShippedContentTest
// reads the shipped assets directly.
class GeneratedSceneTest : public ContentFixture {
protected:
    GeneratedSceneTest() : ContentFixture(AssetsWithGeneratedScene::Root()) {}
};

TEST_F(GeneratedSceneTest, GameSceneBuilds) {
    auto scene = assets.BuildScene("Game");
    ASSERT_TRUE(scene) << scene.ErrorMessage();
    EXPECT_FALSE(scene.Value()->Roots().empty());
}

}  // namespace
}  // namespace gamecontent
