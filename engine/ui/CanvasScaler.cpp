/*
 * Turns a screen size into the number of pixels per canvas unit. The setters check a value before
 * storing it, so a refused one leaves the old setting in place. Reflected fields bypass those
 * checks, so Repair has to run after loading and before ScaleFactor, which divides by the
 * reference resolution without testing it.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/UiEnumNames.h"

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
    // Negating the range test also refuses NaN, for which both comparisons are false.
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

void CanvasScaler::Reflect(FieldVisitor& v) {
    Field(v, "scaleMode", _mode);
    Field(v, "screenMatchMode", _screenMatch);
    Field(v, "referenceResolution", _referenceResolution);
    Field(v, "matchWidthOrHeight", _match);
    Field(v, "scaleFactor", _constantScale);
}

Result<void> CanvasScaler::Repair() {
    const CanvasScaler defaults;
    std::string problems;
    // Keeps the field when its setter accepted the value, otherwise restores the default and adds
    // the message, so one call reports several bad fields together.
    auto check = [&](Result<void> result, auto& field, const auto& fallback) {
        if (result) return;
        field = fallback;
        problems += (problems.empty() ? "" : "; ") + result.ErrorMessage();
    };
    const Vec2 resolution = _referenceResolution;
    const float match = _match, scale = _constantScale;
    // Each setter gets the field's own current value: a good one is stored back unchanged, and a
    // bad one is left for check to replace.
    check(SetReferenceResolution(resolution), _referenceResolution, defaults._referenceResolution);
    check(SetMatchWidthOrHeight(match), _match, defaults._match);
    check(SetConstantScaleFactor(scale), _constantScale, defaults._constantScale);
    if (problems.empty()) return {};
    return Result<void>::Fail(problems + " (defaults used)");
}

float CanvasScaler::ScaleFactor(const Vec2& screenSize) const {
    if (_mode == Mode::ConstantPixelSize) return _constantScale;
    if (!PositiveFinite(screenSize.x) || !PositiveFinite(screenSize.y)) return 1;
    const float byWidth = screenSize.x / _referenceResolution.x;
    const float byHeight = screenSize.y / _referenceResolution.y;
    // With a 1080 x 1920 reference, a 2160 x 1920 screen has ratios 2 and 1. Expand takes 1, for a
    // canvas of 2160 x 1920; Shrink takes 2, for 1080 x 960.
    switch (_screenMatch) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Ratios 2 and 0.5 have logs 1 and -1, so match 0.5 gives 0 and a scale of 1; a plain average
    // would give 1.25.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

}  // namespace engine
