// The text effect: copies of a label's glyphs behind them, in the effect's colour, once at an
// offset (shadow) or all around (outline), on the glyphs' own atlas page only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/TextEffect.h"

namespace engine {
namespace {

TEST(TextEffect, CopiesTheGlyphsBehindThemAroundOrAtAnOffset) {
    const std::vector<UiQuad> glyphs = {{{10, 20, 5, 8}, {0, 0}, {1, 1}, Color::White(), 0},
                                        {{30, 20, 5, 8}, {0, 0}, {1, 1}, Color::White(), 1}};
    TextEffect effect;
    effect.SetEffectColor({0, 0, 0, 0.5f});
    effect.SetEffectDistance({2, -2});
    const struct {
        TextEffectStyle style;
        size_t copies;
    } cases[] = {{TextEffectStyle::Shadow, 1}, {TextEffectStyle::Outline, 8}};
    for (const auto& c : cases) {
        effect.SetStyle(c.style);
        UiMesh mesh;
        effect.AddBehind(glyphs, 0, mesh);
        ASSERT_EQ(mesh.vertices.size(), 4 * c.copies) << "page 0's glyph only";
        float furthest = 0;
        for (size_t q = 0; q < c.copies; ++q) {
            const UiVertex& corner = mesh.vertices[4 * q];  // the bottom-left corner
            EXPECT_EQ(corner.color.a, 0.5f);
            const Vec2 offset = corner.position - Vec2{10, 20};
            furthest = std::max(furthest, std::hypot(offset.x, offset.y));
            if (c.style == TextEffectStyle::Shadow) {
                EXPECT_NEAR(offset.x, 2, 1e-5f);
                EXPECT_NEAR(offset.y, -2, 1e-5f);
            }
        }
        // An outline is as thick all round: every copy 2 units off, axes and diagonals alike.
        if (c.style == TextEffectStyle::Outline) {
            EXPECT_NEAR(furthest, 2, 1e-3f);
        }
    }
    const Vec2 before = effect.EffectDistance();
    effect.SetEffectDistance({NAN, 1});
    EXPECT_EQ(effect.EffectDistance(), before);
}

}  // namespace
}  // namespace engine
