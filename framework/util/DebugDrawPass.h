#pragma once
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/math/Math.h"

namespace dravent {

// One solid debug shape: a sphere (radius in size.x) or a box, centred on `center` in the space
// of `matrix`.
struct DebugShape {
    enum class Kind { Sphere, Cube };
    Kind kind = Kind::Cube;
    engine::Mat4 matrix{1};
    engine::Vec3 center{0};
    engine::Vec3 size{0};
    engine::Color color;
};

// The debug-drawing pass of development runs: the current debug colour and matrix, and the
// shapes drawn. Without this module in the world, DebugShapes draws nothing (shipped runs).
// Each frame, before rendering, it raises MonoHelpers' OnDebugDrawEvent and hands what was drawn
// to LastFrame(), which a debug renderer reads; add it before the renderer.
class DebugDrawPass final : public engine::WorldModule {
public:
    explicit DebugDrawPass(engine::World& world) : WorldModule(world) {}

    int Order() const override { return -100; }
    void OnRender() override;

    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    const engine::Mat4& Matrix() const { return _matrix; }
    void SetMatrix(const engine::Mat4& matrix) { _matrix = matrix; }

    void Add(DebugShape::Kind kind, const engine::Vec3& center, const engine::Vec3& size);

    // Drawn since the last pass (e.g. outside any frame).
    const std::vector<DebugShape>& Pending() const { return _pending; }
    // Drawn during the last frame's pass and before it.
    const std::vector<DebugShape>& LastFrame() const { return _lastFrame; }

private:
    engine::Color _color = engine::Color::White();
    engine::Mat4 _matrix{1};
    std::vector<DebugShape> _pending;
    std::vector<DebugShape> _lastFrame;
};

}  // namespace dravent
