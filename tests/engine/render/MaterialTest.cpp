/*
 * Checks materials without drawing anything: the defaults each shader kind brings, the named
 * values, keywords and tags set over them, and what a copy shares with its original. Values are
 * set and read back through the same object. The copy test then changes one side to show that the
 * other stays as it was.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(Material, StartsWithTheShaderDefaultsTheBlendModesChange) {
    Material standard(ShaderKind::Standard);
    // Nothing has been set yet, so these values come from the shader kind.
    EXPECT_EQ(standard.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(standard.GetInt("_DstBlend"), 0);
    EXPECT_EQ(standard.GetInt("_ZWrite"), 1);
    EXPECT_EQ(standard.GetMainColor(), Color::White());
    EXPECT_EQ(standard.RenderQueue(), 2000);
    standard.SetRenderQueue(3000);
    EXPECT_EQ(standard.RenderQueue(), 3000);
    standard.SetRenderQueue(-1);
    EXPECT_EQ(standard.RenderQueue(), 2000) << "-1 gives the shader's queue back";
    Material projector(ShaderKind::Projector);
    EXPECT_EQ(projector.GetInt("_SrcBlend"), 5);
    EXPECT_EQ(projector.GetInt("_ZWrite"), 0);
}

TEST(Material, KeywordsTagsAndNumbersReadBack) {
    Material m;
    m.EnableKeyword("_ALPHABLEND_ON");
    // Enabled twice on purpose: the keyword is listed once, and a single disable removes it.
    m.EnableKeyword("_ALPHABLEND_ON");
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));

    // The second argument answers only while the tag has no override.
    EXPECT_EQ(m.GetTag("RenderType", "none"), "none");
    m.SetOverrideTag("RenderType", "Transparent");
    m.SetOverrideTag("RenderType", "");
    EXPECT_EQ(m.GetTag("RenderType", "none"), "");

    m.SetInt("_Mode", 2);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2) << "ints are numbers shaders read as floats";
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureOffset("_MainTex", {0.5f, 0});
    // Scale and offset share one vector: scale (2, 3) in x and y, offset (0.5, 0) in z and w.
    EXPECT_EQ(m.GetVector("_MainTex_ST"), Vec4(2, 3, 0.5f, 0));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // A number never set reads as 0 instead of failing; HasProperty tells the two apart.
    EXPECT_EQ(m.GetFloat("_Glow"), 0);
}

TEST(Material, ACopyIsEqualButIndependentAndTexturesAreHeldByHandle) {
    auto texture = std::make_unique<Texture>(Image(1, 1), "bricks");
    Material shared(ShaderKind::Standard, "Wall");
    shared.SetMainTexture(texture.get());
    shared.SetMainColor(Color::Red());
    shared.EnableKeyword("_ALPHATEST_ON");
    shared.SetRenderQueue(2450);
    auto copy = Material::CopyOf(shared);
    EXPECT_NE(copy->InstanceId(), shared.InstanceId());
    EXPECT_EQ(copy->GetMainColor(), Color::Red());
    EXPECT_EQ(copy->MainTexture(), texture.get());
    EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(copy->RenderQueue(), 2450);
    copy->SetMainColor(Color::Green());
    EXPECT_EQ(shared.GetMainColor(), Color::Red());
    // The material does not keep the texture alive; its owner is the test.
    texture.reset();
    EXPECT_EQ(shared.MainTexture(), nullptr) << "a destroyed texture reads as none";
}

}  // namespace
}  // namespace engine
