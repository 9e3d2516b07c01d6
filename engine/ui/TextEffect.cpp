/*
 * Builds the shadow or outline copies that Text places in its mesh ahead of the glyphs. AddBehind
 * filters the glyphs by atlas page, because Text makes one mesh per page, and repeats them at one
 * offset or eight.
 */
#include "engine/ui/TextEffect.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Finite.h"
#include "engine/ui/UiEnumNames.h"
#include "engine/ui/UiNames.h"

namespace engine {

namespace {

// Eight copies around the glyph: the axes and the diagonals, the diagonals pulled in so the
// outline is as thick all round.
constexpr float kDiagonal = 0.7071f;
constexpr Vec2 kAround[] = {{1, 0},
                            {-1, 0},
                            {0, 1},
                            {0, -1},
                            {kDiagonal, kDiagonal},
                            {-kDiagonal, kDiagonal},
                            {kDiagonal, -kDiagonal},
                            {-kDiagonal, -kDiagonal}};

}  // namespace

void TextEffect::Reflect(FieldVisitor& v) {
    Field(v, "effectStyle", _style);
    Field(v, "effectColor", _color);
    Field(v, "effectDistance", _distance);
}

void TextEffect::SetEffectDistance(const Vec2& distance) {
    if (IsFinite(distance)) _distance = distance;
}

void TextEffect::OnEnable() {
    // Values from a scene file skip the setter.
    if (IsFinite(_distance)) return;
    GetWorld().Log().Error("UI: text effect on '" + ObjectPath(Owner()) +
                           "' has a distance that is not a number; no offset used");
    // With a zero offset the copies lie exactly behind their glyphs; style and colour are kept.
    _distance = {0, 0};
}

void TextEffect::AddBehind(std::span<const UiQuad> glyphs, int page, UiMesh& mesh) const {
    auto add = [&](const Vec2& offset) {
        for (const UiQuad& glyph : glyphs) {
            if (glyph.page != page) continue;
            // The copy keeps the glyph's uvs and page, so it samples the same bitmap; only
            // position and colour change.
            UiQuad copy = glyph;
            copy.rect.x += offset.x;
            copy.rect.y += offset.y;
            copy.color = _color;
            mesh.AddQuad(copy);
        }
    };
    if (_style == TextEffectStyle::Shadow) {
        add(_distance);
        return;
    }
    // Only the size of the distance counts for an outline. With (3, -3) the reach is (3, 3): axis
    // copies move 3 units, diagonal ones about 2.12 on each axis, again 3 in all.
    const Vec2 reach{std::abs(_distance.x), std::abs(_distance.y)};
    for (const Vec2& direction : kAround) add(direction * reach);
}

}  // namespace engine
