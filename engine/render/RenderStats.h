#pragma once

namespace engine {

// What the renderer did since the last ResetStats (normally: this frame, all cameras).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // every GL draw call, the shadow map's and projectors' included
    int shadowDrawCalls = 0;
    int projectorDrawCalls = 0;
    int itemsDrawn = 0;   // mesh items that passed culling
    int itemsCulled = 0;  // outside the view or on a layer the camera skips
    int triangles = 0;
};

}  // namespace engine
