#pragma once
#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/ui/Alignment.h"

namespace engine {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
    float fontSize = 14;  // canvas units per em
    Color color = Color::White();
    Alignment alignment = Alignment::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    // Truncate drops the lines that do not fit the rect's height entirely.
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;  // times the font's line height
    // The largest whole size within minSize..maxSize at which the text fits the rect
    // (minSize when none does); fontSize is then unused.
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
    // Screen pixels per canvas unit: glyph bitmaps are made at this resolution.
    float pixelsPerUnit = 1;
};

// Says what is wrong with settings read from outside (a scene file, a tool).
Result<void> ValidateTextSettings(const TextSettings& settings);

}  // namespace engine
