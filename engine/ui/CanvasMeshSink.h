#pragma once
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Takes a graphic's local triangles to screen pixels, applies its tint and group alpha, clips
// them to the masks above it and appends them to the draw list.
class CanvasMeshSink final : public UiMeshSink {
public:
    explicit CanvasMeshSink(UiDrawList& list) : _list(&list) {}
    // Where the next graphics go.
    void SetList(UiDrawList& list) { _list = &list; }

    // For the graphic about to populate: its local-to-world matrix, the colour its vertices
    // are multiplied by, and the clip rect (when `clipped`).
    void Begin(const Mat4& localToWorld, const Color& modulate, bool clipped, const Rect& clip);
    void Add(const UiMesh& localMesh, const UiTextureKey& texture) override;

private:
    UiDrawList* _list;
    Mat4 _matrix{1};
    Color _modulate;
    bool _clipped = false;
    Rect _clip;
    UiMesh _world, _clippedMesh;
};

}  // namespace engine
