/*
 * Breaks decoded text into lines, picks a font size and places one textured quad per drawn glyph.
 * Layout clears the old results, validates, decodes, finds the size by running BreakLines at
 * candidate sizes, then lets Emit turn the final lines into quads. Lines are index ranges into
 * _text, so _text and _lines must come from the same call. BreakLines and Emit both advance
 * through Measure, which keeps the widths used for alignment equal to the distance the pen
 * travels.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// No extent exceeds infinity, so with this width only newlines break lines.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr float kSlack = 1e-3f;  // rounding room when comparing extents with the rect
constexpr int kTabSpaces = 4;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}
// Control characters (a stray carriage return, say) take no room and draw nothing.
bool IsSkipped(char32_t c) {
    return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F;
}

// Rounds to the nearest whole screen pixel: 10.3 units at 2 pixels per unit is 20.6 pixels,
// becomes 21 and returns 10.5.
float Snap(float v, float pixelsPerUnit) {
    return std::round(v * pixelsPerUnit) / pixelsPerUnit;
}

}  // namespace

float TextLayout::Measure(const Font& font, float size, char32_t previous, char32_t c) const {
    if (IsSkipped(c)) return 0;
    // A tab is a fixed four spaces wide, not a jump to the next tab stop.
    if (c == U'\t') return kTabSpaces * font.Advance(U' ') * size;
    // A previous of 0 marks the start of a line, where there is nothing to kern against.
    const float kern = previous && !IsSpace(previous) ? font.Kerning(previous, c) : 0;
    return (font.Advance(c) + kern) * size;
}

// Greedy line breaking over half-open ranges. Empty text gives no lines, while "a\n" gives two,
// the second empty. Spaces never start a new line themselves: they go past the edge and are left
// out of the line's width. Say every character is 10 wide and maxWidth is 50: in "abc defg" the
// "e" would reach 60, so the first line is [0, 4) with width 30 and "defg" starts the next.
void TextLayout::BreakLines(const Font& font, float size, float maxWidth) {
    _lines.clear();
    const size_t count = _text.size();
    if (count == 0) return;
    size_t begin = 0;
    float x = 0, contentWidth = 0;
    char32_t previous = 0;
    size_t breakAt = std::u32string::npos;  // first index after the line's last space run
    float widthAtBreak = 0;
    for (size_t i = 0; i < count; ++i) {
        const char32_t c = _text[i];
        if (c == U'\n') {
            _lines.push_back({begin, i, contentWidth});
            begin = i + 1;
            x = contentWidth = 0;
            previous = 0;
            breakAt = std::u32string::npos;
            continue;
        }
        if (IsSkipped(c)) continue;
        if (IsSpace(c)) {
            // On later spaces of a run breakAt already equals i, so the width before the run is
            // kept.
            if (breakAt != i) widthAtBreak = contentWidth;  // a new run of spaces
            x += Measure(font, size, previous, c);
            breakAt = i + 1;
            previous = c;
            continue;
        }
        float advance = Measure(font, size, previous, c);
        if (x + advance > maxWidth && i > begin && breakAt != std::u32string::npos &&
            breakAt > begin) {
            // Move the word started after the last space down to a new line.
            _lines.push_back({begin, breakAt, widthAtBreak});
            begin = breakAt;
            breakAt = std::u32string::npos;
            x = 0;
            previous = 0;
            // The part of the word already passed is measured again from the new line's start,
            // since x still included everything before it.
            for (size_t j = begin; j < i; ++j) {
                x += Measure(font, size, previous, _text[j]);
                if (!IsSkipped(_text[j])) previous = _text[j];
            }
            contentWidth = x;
            advance = Measure(font, size, previous, c);
        }
        // Tested again after the word has moved down, as it may still be too wide. Requiring i >
        // begin leaves at least one character on each line, so even a zero width makes progress.
        if (x + advance > maxWidth && i > begin) {
            // A word longer than the line breaks where it must.
            _lines.push_back({begin, i, contentWidth});
            begin = i;
            breakAt = std::u32string::npos;
            x = 0;
            previous = 0;
            advance = Measure(font, size, previous, c);
        }
        x += advance;
        contentWidth = x;
        previous = c;
    }
    _lines.push_back({begin, count, contentWidth});
}

// The first line takes ascender to descender and each further line adds one line step. With
// ascender 0.8, descender -0.2, line height 1.2, size 10 and spacing 1, three lines take 10 + 2 *
// 12 = 34.
float TextLayout::BlockHeight(const Font& font, float size, float lineSpacing, size_t lines) const {
    if (lines == 0) return 0;
    return (font.Ascender() - font.Descender()) * size +
           static_cast<float>(lines - 1) * font.LineHeight() * size * lineSpacing;
}

float TextLayout::WidestLine() const {
    float widest = 0;
    for (const Line& line : _lines) widest = std::max(widest, line.width);
    return widest;
}

void TextLayout::Layout(Font& font, std::string_view text, const Rect& rect,
                        const TextSettings& settings) {
    // Results are cleared before validation, so rejected settings leave no quads from an earlier
    // call.
    _quads.clear();
    _lines.clear();
    _visibleLines = 0;
    _fits = false;
    _sizeUsed = 0;
    if (!ValidateTextSettings(settings)) return;
    DecodeUtf8(text, _text);

    const bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    const float wrapWidth = wrap ? std::max(rect.width, 0.0f) : kUnbounded;
    auto fitsAt = [&](float size) {
        BreakLines(font, size, wrapWidth);
        return WidestLine() <= rect.width + kSlack &&
               BlockHeight(font, size, settings.lineSpacing, _lines.size()) <= rect.height + kSlack;
    };

    float size = settings.fontSize;
    if (settings.bestFit) {
        // Fitting shrinks with size, so the largest fitting whole size is a binary search.
        int low = static_cast<int>(std::ceil(settings.minSize));
        int high = static_cast<int>(std::floor(settings.maxSize));
        // Stays in use when no whole size in the range fits, or when the range holds no whole
        // size.
        size = settings.minSize;
        // For sizes 10 to 40 the first probe is 25; if it fits, the search goes on in 26 to 40,
        // otherwise in 10 to 24.
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            if (fitsAt(static_cast<float>(mid))) {
                size = static_cast<float>(mid);
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    // Needed even after the search: the last probe may have been another size, and Emit reads the
    // lines this call leaves behind.
    _fits = fitsAt(size);
    _sizeUsed = size;
    Emit(font, rect, settings, size);
}

void TextLayout::Emit(Font& font, const Rect& rect, const TextSettings& settings, float size) {
    const float lineStep = font.LineHeight() * size * settings.lineSpacing;
    size_t shown = _lines.size();
    if (settings.verticalOverflow == VerticalOverflow::Truncate) {
        // Drops lines from the end until the block fits. In a rect 30 high, the three lines of 34
        // from the BlockHeight example become two of 22.
        while (shown > 0 &&
               BlockHeight(font, size, settings.lineSpacing, shown) > rect.height + kSlack) {
            --shown;
        }
    }
    _visibleLines = static_cast<int>(shown);
    if (shown == 0) return;

    const float ppu = settings.pixelsPerUnit;
    const float wantedPixels = size * ppu;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(wantedPixels)), 1, Font::kMaxPixelSize);
    // Scales bitmap pixels back to layout units, so a bitmap whose pixel size was rounded or
    // clamped is still drawn at the requested size. Size 14 at 1.5 pixels per unit gives 21 pixels
    // and 14 / 21 units each.
    const float unitsPerPixel = size / static_cast<float>(pixelSize);
    // Bitmaps drawn at their own size land on whole screen pixels and stay crisp.
    const bool snap = std::abs(wantedPixels - static_cast<float>(pixelSize)) < 0.01f;
    const float alignX = AlignmentX(settings.alignment);
    const float alignY = AlignmentY(settings.alignment);
    const float block = BlockHeight(font, size, settings.lineSpacing, shown);
    // A factor of 1 puts the block against the rect's top and 0 against its bottom. With height
    // 100, block 22 and factor 0.5, the top is 61 above YMin, leaving 39 free on both sides.
    const float top = rect.YMin() + block + (rect.height - block) * alignY;
    float baseline = top - font.Ascender() * size;

    for (size_t l = 0; l < shown; ++l, baseline -= lineStep) {
        const Line& line = _lines[l];
        float pen = rect.XMin() + (rect.width - line.width) * alignX;
        const float y = snap ? Snap(baseline, ppu) : baseline;
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = _text[i];
            if (IsSkipped(c)) continue;
            const float advance = Measure(font, size, previous, c);
            previous = c;
            if (IsSpace(c)) {
                pen += advance;
                continue;
            }
            pen += advance - font.Advance(c) * size;  // the kerning before this glyph
            const RasterGlyph& glyph = font.Glyph(c, pixelSize);
            // A glyph with an empty bitmap gets no quad, but the pen still moves on.
            if (glyph.slot.width > 0 && glyph.slot.height > 0) {
                const float left = pen + static_cast<float>(glyph.left) * unitsPerPixel;
                UiQuad quad;
                // Only the quad is snapped; the pen keeps its exact position, so rounding errors
                // do not add up along the line.
                quad.rect = {snap ? Snap(left, ppu) : left,
                             y + static_cast<float>(glyph.top - glyph.slot.height) * unitsPerPixel,
                             static_cast<float>(glyph.slot.width) * unitsPerPixel,
                             static_cast<float>(glyph.slot.height) * unitsPerPixel};
                const float page = static_cast<float>(font.Atlas().PageSize());
                const AtlasSlot& s = glyph.slot;
                // The v coordinates are swapped: uvMin, at the quad's bottom edge, takes the
                // slot's far row. A 16 by 20 slot at (64, 32) on a 512 page gives v from 52/512 at
                // the bottom to 32/512 at the top.
                quad.uvMin = {static_cast<float>(s.x) / page,
                              static_cast<float>(s.y + s.height) / page};
                quad.uvMax = {static_cast<float>(s.x + s.width) / page,
                              static_cast<float>(s.y) / page};
                quad.color = settings.color;
                quad.page = s.page;
                _quads.push_back(quad);
            }
            pen += font.Advance(c) * size;
        }
    }
}

// Measures at fontSize even when bestFit is on.
float TextLayout::PreferredWidth(Font& font, std::string_view text, const TextSettings& settings) {
    if (!ValidateTextSettings(settings)) return 0;
    DecodeUtf8(text, _text);
    BreakLines(font, settings.fontSize, kUnbounded);
    return WidestLine();
}

float TextLayout::PreferredHeight(Font& font, std::string_view text, const TextSettings& settings,
                                  float width) {
    if (!ValidateTextSettings(settings)) return 0;
    DecodeUtf8(text, _text);
    const bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    BreakLines(font, settings.fontSize, wrap ? std::max(width, 0.0f) : kUnbounded);
    return BlockHeight(font, settings.fontSize, settings.lineSpacing, _lines.size());
}

}  // namespace engine
