/*
 * Keeps a line's points, widths and colours, and adds them to the draw list as one item each time
 * it is gathered.
 */
#include "engine/render/LineRenderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

void LineRenderer::Reflect(FieldVisitor& v) {
    RenderComponent::Reflect(v);
    Field(v, "positions", _positions);
    Field(v, "useWorldSpace", _useWorldSpace);
    Field(v, "startWidth", _startWidth);
    Field(v, "endWidth", _endWidth);
    Field(v, "startColor", _startColor);
    Field(v, "endColor", _endColor);
}

// Existing points below the new count are kept; a negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(std::max(count, 0));
}

// An index out of range reads as the zero vector without a log entry, whereas SetPosition reports
// it and changes nothing.
Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[index] : Vec3(0);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        GetWorld().Log().Error(fmt::format("LineRenderer '{}': position {} is outside 0..{}",
                                           Owner().Name(), index, PositionCount() - 1));
        return;
    }
    _positions[index] = position;
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetWidth(float start, float end) {
    _startWidth = std::max(start, 0.0f);
    _endWidth = std::max(end, 0.0f);
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    _startColor = start;
    _endColor = end;
}

void LineRenderer::Gather(DrawList& list) {
    // A ribbon needs at least one segment, hence two points.
    if (_positions.size() < 2) return;
    LineItem line;
    if (_useWorldSpace) {
        // The item borrows this storage, so the points must not be changed or resized until the
        // draw list has been used.
        line.points = _positions;
    } else {
        // The transformed points live in a member because the draw list reads them after this
        // method returns. Clearing keeps the capacity, so a line of steady length does not
        // allocate each frame.
        _worldPositions.clear();
        for (const Vec3& p : _positions)
            _worldPositions.push_back(GetTransform().TransformPoint(p));
        line.points = _worldPositions;
    }
    line.startWidth = _startWidth;
    line.endWidth = _endWidth;
    line.startColor = _startColor;
    line.endColor = _endColor;
    line.material = SharedMaterial();
    line.layer = static_cast<uint32_t>(Owner().Layer());
    list.lines.push_back(line);
}

}  // namespace engine
