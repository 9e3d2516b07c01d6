#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

Result<void> CanvasScaler::SetReferenceResolution(const Vec2& resolution) {
    if (!PositiveFinite(resolution.x) || !PositiveFinite(resolution.y)) {
        return Result<void>::Fail("canvas scaler: reference resolution " +
                                  std::to_string(resolution.x) + " x " +
                                  std::to_string(resolution.y) + " must be positive");
    }
    _referenceResolution = resolution;
    return {};
}

Result<void> CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (!(match >= 0 && match <= 1)) {
        return Result<void>::Fail("canvas scaler: match width or height " + std::to_string(match) +
                                  " must be within 0..1");
    }
    _match = match;
    return {};
}

Result<void> CanvasScaler::SetConstantScaleFactor(float scale) {
    if (!PositiveFinite(scale)) {
        return Result<void>::Fail("canvas scaler: scale factor " + std::to_string(scale) +
                                  " must be positive");
    }
    _constantScale = scale;
    return {};
}

float CanvasScaler::ScaleFactor(const Vec2& screenSize) const {
    if (_mode == Mode::ConstantPixelSize) return _constantScale;
    if (!PositiveFinite(screenSize.x) || !PositiveFinite(screenSize.y)) return 1;
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

}  // namespace engine
