#pragma once

namespace engine {

class Font;
class Texture;

// What a batch of UI triangles samples: a texture, a page of a font's glyph atlas, or nothing
// (plain white, so the vertex colour shows as it is).
struct UiTextureKey {
    Texture* texture = nullptr;
    Font* font = nullptr;  // its atlas pages are uploaded (and marked clean) by the renderer
    int page = 0;
    bool operator==(const UiTextureKey&) const = default;
};

}  // namespace engine
