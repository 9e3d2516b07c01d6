#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Where a bitmap was put: its page and its pixel rect there (row 0 is the page's top row).
struct AtlasSlot {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// One square A8 (coverage only) image the render layer uploads as a texture. Row 0 comes
// first in `pixels`; `dirty` says it changed since the render layer last took it.
struct AtlasPage {
    int size = 0;
    std::vector<uint8_t> pixels;
    bool dirty = true;
};

// Packs small bitmaps into fixed-size pages, opening a new page when the current one is
// full. Pages never move or grow, so a slot's uvs stay valid until Clear().
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 512);

    int PageSize() const { return _pageSize; }
    // A bitmap as large as the page less its padding still fits; a larger one is a mistake.
    int MaxBitmapSize() const { return _pageSize - 2 * kPadding; }
    // Copies a width x height coverage bitmap whose rows are `pitch` bytes apart.
    AtlasSlot Add(int width, int height, const uint8_t* rows, int pitch);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    const AtlasPage& Page(int index) const { return _pages[index]; }
    void MarkClean(int index) { _pages[index].dirty = false; }
    // Drops every page; the version changes so that holders of slots know to ask again.
    void Clear();
    uint64_t Version() const { return _version; }

private:
    static constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into neighbours
    void OpenPage();

    int _pageSize;
    std::vector<AtlasPage> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    uint64_t _version = 0;
};

}  // namespace engine
