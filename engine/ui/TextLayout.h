#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextSettings.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// Lays text out in a rect: lines broken at spaces (or inside a word too long for a line),
// aligned, one quad per visible glyph with uvs in the font's atlas. Keeps its buffers between
// calls, so laying out the same text again costs no allocation. Settings that fail
// ValidateTextSettings lay out nothing.
class TextLayout {
public:
    void Layout(Font& font, std::string_view text, const Rect& rect, const TextSettings& settings);

    // Valid until the next call; quads use the font's atlas pages and are in text order.
    const std::vector<UiQuad>& Quads() const { return _quads; }
    float FontSizeUsed() const { return _sizeUsed; }
    int LineCount() const { return _visibleLines; }  // lines shown (after truncation)
    bool Fits() const { return _fits; }              // every line fits the rect both ways

    // At settings.fontSize: the width of the text with no wrapping, and the height it takes
    // when wrapped at `width` (when wrapping is on).
    float PreferredWidth(Font& font, std::string_view text, const TextSettings& settings);
    float PreferredHeight(Font& font, std::string_view text, const TextSettings& settings,
                          float width);

private:
    struct Line {
        size_t begin, end;
        float width;  // trailing spaces excluded
    };
    void BreakLines(const Font& font, float size, float maxWidth);
    float Measure(const Font& font, float size, char32_t previous, char32_t c) const;
    float BlockHeight(const Font& font, float size, float lineSpacing, size_t lines) const;
    float WidestLine() const;
    void Emit(Font& font, const Rect& rect, const TextSettings& settings, float size);

    std::u32string _text;
    std::vector<Line> _lines;
    std::vector<UiQuad> _quads;
    float _sizeUsed = 0;
    int _visibleLines = 0;
    bool _fits = false;
};

}  // namespace engine
