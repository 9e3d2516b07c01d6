/*
 * Bakes each mesh into pixel positions and tinted colours, clips it if asked and appends it to the
 * draw list. Begin stores the matrix, tint and clip rect that later Add calls use, so it has to
 * run before a graphic adds its meshes.
 */
#include "engine/ui/CanvasMeshSink.h"

#include "engine/ui/RectClipper.h"

namespace engine {

void CanvasMeshSink::Begin(const Mat4& localToWorld, const Color& modulate, bool clipped,
                           const Rect& clip) {
    _matrix = localToWorld;
    _modulate = modulate;
    _clipped = clipped;
    _clip = clip;
}

void CanvasMeshSink::Add(const UiMesh& localMesh, const UiTextureKey& texture) {
    // _world is scratch space, overwritten by each unclipped or clipped mesh in turn.
    _world.vertices.resize(localMesh.vertices.size());
    for (size_t i = 0; i < localMesh.vertices.size(); ++i) {
        const UiVertex& v = localMesh.vertices[i];
        const Vec4 p = _matrix * Vec4{v.position.x, v.position.y, 0, 1};
        const Color& c = v.color;
        _world.vertices[i] = {
            {p.x, p.y},
            v.uv,
            {c.r * _modulate.r, c.g * _modulate.g, c.b * _modulate.b, c.a * _modulate.a}};
    }
    _world.indices = localMesh.indices;
    if (!_clipped) {
        _list->Append(_world, texture);
        return;
    }
    _clippedMesh.Clear();
    // Clipping follows the transform, so the clip rect must be in the same pixel space.
    ClipMesh(_world, _clip, _clippedMesh);
    _list->Append(_clippedMesh, texture);
}

}  // namespace engine
