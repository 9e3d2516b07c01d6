#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class TextEffectStyle { Shadow, Outline };

// Makes a label on the same object readable over any scenery: copies of its glyphs in the
// effect colour drawn behind them, once at an offset (a shadow) or all around (an outline).
// The canvas multiplies the effect colour by the label's colour as it does the glyphs', so a
// dark effect stays dark under any label colour. Distances are in the label's units.
class TextEffect : public Component {
    ENGINE_COMPONENT(TextEffect)
public:
    void Reflect(FieldVisitor& v) override;

    TextEffectStyle Style() const { return _style; }
    void SetStyle(TextEffectStyle style) { _style = style; }
    Color EffectColor() const { return _color; }
    void SetEffectColor(const Color& color) { _color = color; }
    Vec2 EffectDistance() const { return _distance; }
    // Non-finite values are refused and the old distance kept.
    void SetEffectDistance(const Vec2& distance);

    // Appends the effect's copies of these glyphs, to be drawn before the glyphs themselves.
    void AddBehind(std::span<const UiQuad> glyphs, int page, UiMesh& mesh) const;

    void OnEnable() override;

private:
    TextEffectStyle _style = TextEffectStyle::Outline;
    Color _color{0, 0, 0, 0.8f};
    Vec2 _distance{3, -3};
};

}  // namespace engine
