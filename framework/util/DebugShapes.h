#pragma once
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace dravent {

// Solid debug shapes, drawn through the current world's DebugDrawPass; nothing happens without
// one. Each call draws in its colour and restores the previous debug colour (and matrix).
class DebugShapes {
public:
    static void DrawSphere(const engine::Vec3& position, float radius, const engine::Color& color);
    // Axis-aligned.
    static void DrawCube(const engine::Vec3& position, const engine::Vec3& size,
                         const engine::Color& color);
    static void DrawCube(const engine::Vec3& position, const engine::Vec3& size,
                         const engine::Color& color, const engine::Quat& rotation);
    // At the transform's world position and rotation, sized by its world scale.
    static void DrawCube(const engine::Transform& transform, const engine::Color& color);
    // Centred on localOffset in the transform's space.
    static void DrawCube(const engine::Transform& transform, const engine::Color& color,
                         const engine::Vec3& localOffset);
    static void DrawCube(const engine::Transform& transform, const engine::Color& color,
                         const engine::Vec3& localOffset, const engine::Vec3& scaleMultiplier);
    static void DrawCube(const engine::Transform& transform, const engine::Vec3& scaleMultiplier,
                         const engine::Color& color);

    // Runs the action with the debug colour set to `color`, then restores the previous one.
    static void ActionInRequiredColor(const engine::Color& color,
                                      const std::function<void()>& action);
};

}  // namespace dravent
