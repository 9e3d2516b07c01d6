/*
 * Turns a UI draw list into vertices and batches for the overlay pass. Draw copies the vertices,
 * finds a texture for each batch and hands everything to the renderer in one call. Glyph batches
 * go through FontPageTexture, which creates or refreshes the page's texture first, so the upload
 * comes before the draw that samples it.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

// One uploaded atlas page, found again by font instance id and page number.
struct UiRenderer::FontPage {
    Ref<Font> font;
    uint64_t fontId = 0;
    int page = 0;
    uint64_t atlasVersion = 0;
    std::unique_ptr<Texture> texture;
};

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

namespace {

// Coverage becomes white with that alpha, so the vertex colour alone tints the glyphs. The
// atlas's first row stays the texture's first row: glyph uvs need no flip.
Image CoverageToRgba(const AtlasPage& page) {
    Image image(page.size, page.size);
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        // Four bytes per pixel: coverage 128 at pixel 5 fills bytes 20 to 23 with 255, 255, 255,
        // 128.
        uint8_t* p = &image.rgba[i * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = page.pixels[i];
    }
    return image;
}

}  // namespace

const Texture* UiRenderer::FontPageTexture(Font& font, int page) {
    GlyphAtlas& atlas = font.Atlas();
    if (page >= atlas.PageCount()) return nullptr;
    // Entries whose font is gone are dropped here, and their textures with them.
    std::erase_if(_fontPages, [](const std::unique_ptr<FontPage>& p) { return !p->font; });
    auto found = std::find_if(_fontPages.begin(), _fontPages.end(), [&](const auto& p) {
        return p->fontId == font.InstanceId() && p->page == page;
    });
    FontPage* entry = found != _fontPages.end() ? found->get() : nullptr;
    if (!entry) {
        // Each entry has its own allocation, so texture pointers already put in batches stay valid
        // when the vector grows.
        _fontPages.push_back(std::make_unique<FontPage>());
        entry = _fontPages.back().get();
        entry->font = &font;
        entry->fontId = font.InstanceId();
        entry->page = page;
    }
    const AtlasPage& pixels = atlas.Page(page);
    if (!entry->texture) {
        entry->texture = std::make_unique<Texture>(CoverageToRgba(pixels), "UI glyphs");
        entry->texture->SetWrap(WrapMode::Clamp);
        entry->texture->SetFilter(FilterMode::Bilinear);
    } else if (pixels.dirty || entry->atlasVersion != atlas.Version()) {
        entry->texture->SetPixels(CoverageToRgba(pixels));
    }
    // The version belongs to the whole atlas while the dirty mark is per page, so each entry keeps
    // the version it last uploaded and compares its own.
    entry->atlasVersion = atlas.Version();
    atlas.MarkClean(page);
    return entry->texture.get();
}

Result<void> UiRenderer::Draw(Renderer& renderer, const UiDrawList& list, RenderTarget* target) {
    if (list.Empty()) return {};
    const auto& vertices = list.Vertices();
    _vertices.resize(vertices.size());
    // Vertices map one to one and in order, so the list's indices are passed on as they are.
    std::transform(vertices.begin(), vertices.end(), _vertices.begin(), [](const UiVertex& v) {
        return OverlayVertex{v.position, v.uv, v.color};
    });
    _batches.clear();
    for (const UiDrawBatch& batch : list.Batches()) {
        OverlayBatch out;
        out.texture = batch.texture.font ? FontPageTexture(*batch.texture.font, batch.texture.page)
                                         : batch.texture.texture;
        out.firstIndex = batch.firstIndex;
        out.indexCount = batch.indexCount;
        _batches.push_back(out);
    }
    return renderer.DrawOverlay(_vertices, list.Indices(), _batches, target);
}

}  // namespace engine
