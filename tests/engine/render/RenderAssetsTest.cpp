/*
 * Loads materials, textures, sprites and templates from real files through an AssetDatabase. The
 * fixture builds a temporary asset folder with two small PNGs and registers the loaders; each test
 * then writes its JSON and loads it by a path without extension. Good files must give the stated
 * values and one shared object per file. Faulty ones must fail with a message that points to the
 * mistake.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Png.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/serial/AssetDatabase.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Files as the content generator writes them, loaded through the asset database.
class RenderAssetFiles : public enginetest::WorldFixture {
protected:
    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path root =
        fs::temp_directory_path() / ("cranehouse-render-assets-" + std::to_string(getpid()));
    AssetDatabase* db = nullptr;

    void SetUp() override {
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "materials");
        fs::create_directories(root / "textures");
        fs::create_directories(root / "templates");
        Image image(4, 2);
        ASSERT_TRUE(WritePng(root / "textures" / "Bricks.png", image).Ok());
        ASSERT_TRUE(WritePng(root / "textures" / "Icon.png", image).Ok());
        db = &world.AddModule<AssetDatabase>(root);
        // The templates below name MeshFilter as a component type, so the world has to know it
        // before they load.
        world.Components().Register<MeshFilter>();
        RegisterRenderAssets(*db);
    }
    void TearDown() override { fs::remove_all(root); }
    // `relative` must lie in one of the folders made by SetUp, since ofstream creates no
    // directories.
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }
};

TEST_F(RenderAssetFiles, MaterialsTexturesAndSpritesLoadOnceEach) {
    // The colour is read as red, green, blue, alpha: FF, 80, 00, 80 gives 1, 128/255, 0 and
    // 128/255.
    Write(
        "materials/Wall.mat.json",
        R"({"shader": "Standard", "color": "#FF800080", "mainTexture": {"asset": "textures/Bricks"},
              "mainTextureScale": [2, 3], "floats": {"_Glossiness": 0.25}, "ints": {"_ZWrite": 0},
              "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3000})");
    auto wall = db->Load<Material>("materials/Wall");
    ASSERT_TRUE(wall) << wall.ErrorMessage();
    Material& m = *wall.Value();
    EXPECT_NEAR(m.GetColor("_Color").r, 1.0f, 1e-6f);
    EXPECT_NEAR(m.GetColor("_Color").g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(m.GetColor("_Color").a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_NE(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(db->Load<Material>("materials/Wall").Value().Get(), &m)
        << "shared: one object per file";

    // A sprite needs no description file: the bare PNG is enough, and its rectangle is the whole
    // 4x2 image.
    auto sprite = db->Load<Sprite>("textures/Icon");
    ASSERT_TRUE(sprite) << sprite.ErrorMessage();
    EXPECT_EQ(sprite.Value()->PixelRect().Size(), Vec2(4, 2));
}

TEST_F(RenderAssetFiles, BadMaterialFilesNameTheFileAndTheFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Besides wrong keys, types and references, several numbers are valid JSON but do not fit
    // their field: 1e300 exceeds a float's maximum of about 3.4e38, and 9999999999 exceeds a
    // 32-bit integer's 2147483647. 1e999 is too large even for a double, so its message is about
    // the number and not a field.
    const Case cases[] = {
        {R"({"colour": "#FFFFFF"})", "unknown key 'colour'"},
        {R"({"shader": "Shiny"})", "unknown shader 'Shiny'"},
        {R"({"color": "red"})", "/color"},
        {R"({"floats": {"_Glossiness": "high"}})", "/floats/_Glossiness"},
        {R"({"mainTexture": {"asset": "textures/Missing"}})", "/mainTexture"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"shader": 5})", "/shader: expected a shader name, got number 5"},
        {R"({"shader": "Standard", "floats": {"_Glossiness": 1e300}})", "/floats/_Glossiness"},
        {R"({"floats": {"_Glossiness": 1e999}})", "number overflow"},
        {R"({"ints": {"_ZWrite": 9999999999}})", "/ints/_ZWrite"},
        {R"({"renderQueue": -9999999999})", "/renderQueue"},
        {R"({"mainTextureScale": [1, 1e200]})", "/mainTextureScale"},
        {R"({"color": "#FFF)", "syntax error at line 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Loaded assets are shared by path, so each case gets a name of its own (Bad0, Bad1 and so
        // on) and cannot be answered by an earlier load.
        const std::string name = "Bad" + std::to_string(n++);
        Write("materials/" + name + ".mat.json", c.text);
        auto loaded = db->Load<Material>("materials/" + name);
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_NE(loaded.ErrorMessage().find(name + ".mat.json"), std::string::npos)
            << loaded.ErrorMessage();
        EXPECT_NE(loaded.ErrorMessage().find(c.fault), std::string::npos) << loaded.ErrorMessage();
    }
}

TEST_F(RenderAssetFiles, ProceduralMeshesAreMadeFromTheirParameters) {
    Write("templates/Post.json",
          R"({"name": "Post", "components": [{"type": "MeshFilter",
              "mesh": {"make": "box", "size": [1, 4, 2]}}]})");
    auto post = db->LoadTemplate("templates/Post");
    ASSERT_TRUE(post) << post.ErrorMessage();
    Mesh* mesh = post.Value()->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    // Height and depth differ, so mixed up axes would show.
    EXPECT_NEAR(mesh->GetBounds().Size().y, 4.0f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().Size().z, 2.0f, 1e-5f);

    // The misspelled key has to be refused by name; if it were ignored, the author would get a box
    // of some other size without being told.
    Write(
        "templates/Odd.json",
        R"({"name": "Odd", "components": [{"type": "MeshFilter", "mesh": {"make": "box", "sise": [1, 1, 1]}}]})");
    auto odd = db->LoadTemplate("templates/Odd");
    ASSERT_FALSE(odd);
    EXPECT_NE(odd.ErrorMessage().find("sise"), std::string::npos) << odd.ErrorMessage();
}

}  // namespace
