#pragma once
#include <span>
#include <vector>

#include "engine/render/RenderComponent.h"

namespace engine {

// A camera-facing ribbon through its points (world space, or its object's space when
// useWorldSpace is off), with widths and colours running from start to end.
class LineRenderer final : public RenderComponent {
    ENGINE_COMPONENT(LineRenderer)
public:
    void Reflect(FieldVisitor& v) override;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, const Vec3& position);  // an index out of range is logged
    void SetPositions(std::span<const Vec3> positions);
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end);
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(const Color& start, const Color& end);

    void Gather(DrawList& list) override;

protected:
    bool UsesDefaultMaterial() const override { return true; }

private:
    std::vector<Vec3> _positions;
    std::vector<Vec3> _worldPositions;  // this frame's, borrowed by the draw list
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
};

}  // namespace engine
