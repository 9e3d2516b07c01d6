#pragma once
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Font;
class Renderer;
class RenderTarget;
class Texture;

// Draws a UI draw list through the render layer's overlay pass, over whatever the target
// already shows, and keeps the font atlas pages uploaded as textures while they change.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    Result<void> Draw(Renderer& renderer, const UiDrawList& list, RenderTarget* target = nullptr);

private:
    struct FontPage;
    const Texture* FontPageTexture(Font& font, int page);

    std::vector<std::unique_ptr<FontPage>> _fontPages;
    std::vector<OverlayVertex> _vertices;
    std::vector<OverlayBatch> _batches;
};

}  // namespace engine
