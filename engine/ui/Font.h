#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

// A glyph drawn at one pixel size: where its bitmap is in the atlas and how it sits on the
// pen position, in pixels of that size (y up from the baseline).
struct RasterGlyph {
    AtlasSlot slot;
    int left = 0;  // from the pen to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int pixelSize = 0;
};

// One face of a font file with its own glyph atlas. Metrics are in ems (multiply by the font
// size); bitmaps are made on first use at a pixel size and kept in the atlas. Made by
// FontLibrary. Main thread only.
class Font : public Object {
public:
    // Larger sizes are drawn from bitmaps of this size, scaled: the atlas pages stay bounded.
    static constexpr int kMaxPixelSize = 160;

    ~Font() override;

    const std::string& FamilyName() const { return _family; }
    const std::string& StyleName() const { return _style; }
    const std::string& FilePath() const { return _path; }
    // Above the baseline (positive) and below it (negative), and baseline to baseline.
    float Ascender() const { return _ascender; }
    float Descender() const { return _descender; }
    float LineHeight() const { return _lineHeight; }

    bool HasGlyph(char32_t codepoint) const { return Info(codepoint).index != 0; }
    float Advance(char32_t codepoint) const { return Info(codepoint).advance; }
    // Extra room between a pair, usually negative; 0 when the font has no kerning table.
    float Kerning(char32_t left, char32_t right) const;
    // The bitmap of a code point (the font's missing-glyph box when it has none) at a pixel
    // size, clamped to 1..kMaxPixelSize. An empty slot for glyphs with nothing to draw.
    const RasterGlyph& Glyph(char32_t codepoint, int pixelSize);

    GlyphAtlas& Atlas() { return _atlas; }
    const GlyphAtlas& Atlas() const { return _atlas; }
    // Drops every bitmap (for instance after many sizes were used).
    void ClearAtlas();

private:
    friend class FontLibrary;
    struct Face;
    struct GlyphInfo {
        uint32_t index = 0;
        float advance = 0;
    };
    Font(std::shared_ptr<Face> face, std::string path);
    const GlyphInfo& Info(char32_t codepoint) const;

    std::shared_ptr<Face> _face;
    std::string _path, _family, _style;
    float _ascender = 0, _descender = 0, _lineHeight = 0;
    bool _hasKerning = false;
    mutable std::unordered_map<char32_t, GlyphInfo> _info;
    std::unordered_map<uint64_t, RasterGlyph> _raster;
    GlyphAtlas _atlas;
};

}  // namespace engine
