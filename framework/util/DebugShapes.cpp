/*
 * Adds coloured spheres and cubes to the current world's DebugDrawPass. The DrawCube overloads
 * that take a transform reduce to the one with a position, size and rotation, which places its
 * cube through the pass's matrix; the sphere and the axis-aligned cube are added at their position
 * directly. ActionInRequiredColor sets the colour around each add. Colour and matrix are state
 * shared by users of the pass, so each change here is paired with a restore.
 */
#include "framework/util/DebugShapes.h"

#include "engine/core/World.h"
#include "framework/util/DebugDrawPass.h"

namespace dravent {

namespace {

DebugDrawPass* Pass() {
    engine::World* world = engine::World::Current();
    return world ? world->FindModule<DebugDrawPass>() : nullptr;
}

// A box of `size` at the origin of TRS(position, rotation, 1), the matrix restored after.
void DrawPlacedCube(DebugDrawPass& pass, const engine::Vec3& position, const engine::Vec3& size,
                    const engine::Quat& rotation) {
    const engine::Mat4 previous = pass.Matrix();
    pass.SetMatrix(engine::TRS(position, rotation, engine::vec3::One));
    // The matrix already holds position and rotation, so the cube goes in at its origin; the
    // matrix has scale 1, so size is not applied twice.
    pass.Add(DebugShape::Kind::Cube, engine::vec3::Zero, size);
    pass.SetMatrix(previous);
}

}  // namespace

void DebugShapes::ActionInRequiredColor(const engine::Color& color,
                                        const std::function<void()>& action) {
    DebugDrawPass* pass = Pass();
    if (!pass) {
        // Without a pass the action still runs, with no colour set. The Draw methods therefore
        // test for a pass before coming here, as their actions dereference it.
        if (action) action();
        return;
    }
    const engine::Color previous = pass->Color();
    pass->SetColor(color);
    if (action) action();
    pass->SetColor(previous);
}

void DebugShapes::DrawSphere(const engine::Vec3& position, float radius,
                             const engine::Color& color) {
    DebugDrawPass* pass = Pass();
    if (!pass) return;
    ActionInRequiredColor(color, [&] {
        pass->Add(DebugShape::Kind::Sphere, position, engine::Vec3(radius, radius, radius));
    });
}

void DebugShapes::DrawCube(const engine::Vec3& position, const engine::Vec3& size,
                           const engine::Color& color) {
    DebugDrawPass* pass = Pass();
    if (!pass) return;
    ActionInRequiredColor(color, [&] { pass->Add(DebugShape::Kind::Cube, position, size); });
}

void DebugShapes::DrawCube(const engine::Vec3& position, const engine::Vec3& size,
                           const engine::Color& color, const engine::Quat& rotation) {
    DebugDrawPass* pass = Pass();
    if (!pass) return;
    ActionInRequiredColor(color, [&] { DrawPlacedCube(*pass, position, size, rotation); });
}

void DebugShapes::DrawCube(const engine::Transform& transform, const engine::Color& color) {
    DrawCube(transform.Position(), transform.LossyScale(), color, transform.Rotation());
}

void DebugShapes::DrawCube(const engine::Transform& transform, const engine::Color& color,
                           const engine::Vec3& localOffset) {
    DrawCube(transform, color, localOffset, engine::vec3::One);
}

void DebugShapes::DrawCube(const engine::Transform& transform, const engine::Color& color,
                           const engine::Vec3& localOffset, const engine::Vec3& scaleMultiplier) {
    // The offset moves the centre and the multiplier changes the size: a world scale of 2 with a
    // multiplier of 1.5 gives a size of 3.
    DrawCube(transform.TransformPoint(localOffset), transform.LossyScale() * scaleMultiplier, color,
             transform.Rotation());
}

void DebugShapes::DrawCube(const engine::Transform& transform, const engine::Vec3& scaleMultiplier,
                           const engine::Color& color) {
    DrawCube(transform.Position(), transform.LossyScale() * scaleMultiplier, color,
             transform.Rotation());
}

}  // namespace dravent
