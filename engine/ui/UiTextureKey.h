#pragma once

namespace engine {

class Font;
class Texture;

// What a batch of UI triangles samples: a texture, a page of a font's glyph atlas, or nothing
// (plain white, so the vertex colour shows as it is).
struct UiTextureKey {
    const Texture* texture = nullptr;
    const Font* font = nullptr;
    int page = 0;
    bool operator==(const UiTextureKey&) const = default;
};

}  // namespace engine
