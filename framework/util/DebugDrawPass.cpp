/*
 * Stamps each shape with the matrix and colour current when it is added, and publishes the batch
 * once per frame.
 */
#include "framework/util/DebugDrawPass.h"

#include "framework/util/MonoHelpers.h"

namespace dravent {

void DebugDrawPass::Add(DebugShape::Kind kind, const engine::Vec3& center,
                        const engine::Vec3& size) {
    _pending.push_back({kind, _matrix, center, size, _color});
}

void DebugDrawPass::OnRender() {
    // Raised before the swap, so shapes drawn by listeners belong to this frame's batch.
    if (MonoHelpers* helpers = MonoHelpers::Find()) helpers->RaiseDebugDraw();
    _lastFrame.swap(_pending);
    _pending.clear();
}

}  // namespace dravent
