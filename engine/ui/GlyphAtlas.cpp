/*
 * Packs bitmaps left to right on shelves, each as tall as its tallest bitmap, and stacks the
 * shelves down the page. The shelf position describes the last page alone, so room left on earlier
 * pages is not used again.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas(int pageSize) : _pageSize(pageSize) {
    assert(pageSize > 2 * kPadding);
}

void GlyphAtlas::OpenPage() {
    AtlasPage page;
    page.size = _pageSize;
    page.pixels.assign(static_cast<size_t>(_pageSize) * _pageSize, 0);
    _pages.push_back(std::move(page));
    _shelfX = _shelfY = _shelfHeight = 0;
}

AtlasSlot GlyphAtlas::Add(int width, int height, const uint8_t* rows, int pitch) {
    assert(width >= 0 && height >= 0 && width <= MaxBitmapSize() && height <= MaxBitmapSize());
    const int w = width + kPadding, h = height + kPadding;
    if (_pages.empty()) OpenPage();
    // On a 512 page, bitmaps 20 wide start at x 1, 22, 43 and so on; the 25th would need 526
    // columns and starts a new shelf.
    if (_shelfX + w + kPadding > _pageSize) {  // next shelf
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + kPadding > _pageSize) OpenPage();

    AtlasSlot slot{PageCount() - 1, _shelfX + kPadding, _shelfY + kPadding, width, height};
    // Taken after OpenPage, whose push_back may move the page objects.
    AtlasPage& page = _pages.back();
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[static_cast<size_t>(slot.y + row) * _pageSize + slot.x],
                    rows + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(width));
    }
    page.dirty = true;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return slot;
}

void GlyphAtlas::Clear() {
    _pages.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    // Page numbers restart at 0, so an old slot could point at another bitmap.
    ++_version;
}

}  // namespace engine
