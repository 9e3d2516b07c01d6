#pragma once
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

namespace engine {

// How many screen pixels one canvas unit covers. With a reference resolution the canvas keeps
// its layout on any screen. How the screen is matched:
// - MatchWidthOrHeight: the scale blends, in log space, between matching the reference width
//   (match 0) and the reference height (match 1), so a 0.5 match treats growing one side and
//   shrinking the other alike.
// - Expand: the canvas is at least the reference size both ways and grows along the screen's
//   longer side, so a layout made for the reference fits whole on every shape of screen.
// - Shrink: the canvas is at most the reference size both ways.
class CanvasScaler {
public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatch; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatch = mode; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    Result<void> SetReferenceResolution(const Vec2& resolution);
    float MatchWidthOrHeight() const { return _match; }
    Result<void> SetMatchWidthOrHeight(float match);
    // The scale of the constant pixel size mode.
    float ConstantScaleFactor() const { return _constantScale; }
    Result<void> SetConstantScaleFactor(float scale);

    // Fields as scene files hold them. Values set that way skip the setters' checks: Repair
    // puts defaults back in place of bad ones and names them.
    void Reflect(FieldVisitor& v);
    Result<void> Repair();

    // A screen with no area (a minimised window) gets 1: there is nothing to lay out.
    float ScaleFactor(const Vec2& screenSize) const;
    Vec2 CanvasSize(const Vec2& screenSize) const { return screenSize / ScaleFactor(screenSize); }

private:
    Mode _mode = Mode::ScaleWithScreenSize;
    ScreenMatchMode _screenMatch = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _constantScale = 1;
};

}  // namespace engine
