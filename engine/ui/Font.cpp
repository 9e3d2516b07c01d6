/*
 * Serves glyph metrics, kerning and rendered bitmaps from a FreeType face. Metrics are divided by
 * the units per em, so they hold for any text size once multiplied by it. Glyph renders on first
 * use, packs the bitmap into the atlas and caches the result, while Info caches the glyph index
 * and advance that the other lookups build on.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/ui/internal/FontFace.h"

namespace engine {

// The base is initialised before the members, so the family name is read before `face` is moved
// from.
Font::Font(std::shared_ptr<Face> face, std::string path)
    : Object(face->face->family_name ? face->face->family_name : ""),
      _face(std::move(face)),
      _path(std::move(path)) {
    FT_Face f = _face->face;
    _family = f->family_name ? f->family_name : "";
    _style = f->style_name ? f->style_name : "";
    const float em = static_cast<float>(f->units_per_EM);
    // In a font of 1000 units per em, an ascender of 800 becomes 0.8.
    _ascender = static_cast<float>(f->ascender) / em;
    _descender = static_cast<float>(f->descender) / em;
    _lineHeight = static_cast<float>(f->height) / em;
    _hasKerning = FT_HAS_KERNING(f);
}

Font::~Font() = default;

const Font::GlyphInfo& Font::Info(char32_t codepoint) const {
    auto found = _info.find(codepoint);
    if (found != _info.end()) return found->second;
    FT_Face f = _face->face;
    GlyphInfo info;
    // FreeType returns index 0 for a character the font lacks, and that result is cached like any
    // other.
    info.index = FT_Get_Char_Index(f, codepoint);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(f, info.index, FT_LOAD_NO_SCALE, &advance) == 0) {
        info.advance = static_cast<float>(advance) / static_cast<float>(f->units_per_EM);
    }
    return _info.emplace(codepoint, info).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!_hasKerning) return 0;
    FT_Vector delta{};
    // Unscaled kerning comes in font units, hence the division below; a failed lookup counts as no
    // kerning.
    if (FT_Get_Kerning(_face->face, Info(left).index, Info(right).index, FT_KERNING_UNSCALED,
                       &delta) != 0) {
        return 0;
    }
    return static_cast<float>(delta.x) / static_cast<float>(_face->face->units_per_EM);
}

const RasterGlyph& Font::Glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint32_t index = Info(codepoint).index;
    // Keyed by glyph index, so characters that share a glyph share one bitmap. The size fills the
    // low 16 bits: index 5 at size 32 gives 5 * 65536 + 32 = 327712.
    const uint64_t key = (static_cast<uint64_t>(index) << 16) | static_cast<uint64_t>(pixelSize);
    auto found = _raster.find(key);
    if (found != _raster.end()) return found->second;

    RasterGlyph glyph;
    glyph.pixelSize = pixelSize;
    FT_Face f = _face->face;
    // A glyph FreeType cannot draw (a broken outline) is kept as an empty one: the text still
    // lays out with its advance, and the failure is not retried every frame.
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& bitmap = f->glyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        const int side = _atlas.MaxBitmapSize();
        // Blank glyphs such as a space, and bitmaps too large for the atlas, keep the default slot
        // and are cached that way.
        if (width > 0 && rows > 0 && width <= side && rows <= side) {
            // Up-flowing bitmaps store their bottom row first.
            const uint8_t* top =
                bitmap.pitch >= 0 ? bitmap.buffer
                                  : bitmap.buffer - static_cast<ptrdiff_t>(rows - 1) * bitmap.pitch;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                glyph.slot = _atlas.Add(width, rows, top, bitmap.pitch);
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One-bit bitmaps are widened to a byte per pixel, highest bit first: x = 10 reads
                // byte 1 with mask 0x20.
                std::vector<uint8_t> gray(static_cast<size_t>(width) * rows);
                for (int y = 0; y < rows; ++y) {
                    const uint8_t* row = top + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                    for (int x = 0; x < width; ++x) {
                        gray[static_cast<size_t>(y) * width + x] =
                            (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    }
                }
                // The widened rows are tightly packed, so the pitch is the width.
                glyph.slot = _atlas.Add(width, rows, gray.data(), width);
            }
            glyph.left = f->glyph->bitmap_left;
            glyph.top = f->glyph->bitmap_top;
        }
    }
    return _raster.emplace(key, glyph).first->second;
}

// The cached glyphs hold atlas slots, so both must go together, and references returned by Glyph
// end here. Info entries stay, as they do not depend on the atlas.
void Font::ClearAtlas() {
    _atlas.Clear();
    _raster.clear();
}

}  // namespace engine
