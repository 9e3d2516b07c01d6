/*
 * Checks text settings before any layout uses them and reports the first problem found as a failed
 * Result.
 */
#include "engine/ui/TextSettings.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
bool Positive(float v) {
    // The finite test is what stops infinity, which is greater than 0.
    return std::isfinite(v) && v > 0;
}
}  // namespace

Result<void> ValidateTextSettings(const TextSettings& s) {
    if (!Positive(s.fontSize)) {
        return Result<void>::Fail("text: font size " + std::to_string(s.fontSize) +
                                  " must be positive");
    }
    // Zero and negative spacing are accepted; only non-finite values fail.
    if (!std::isfinite(s.lineSpacing))
        return Result<void>::Fail("text: line spacing is not a number");
    if (!Positive(s.pixelsPerUnit)) {
        return Result<void>::Fail("text: pixels per unit " + std::to_string(s.pixelsPerUnit) +
                                  " must be positive");
    }
    // The range matters only with bestFit on: 40..10 then fails, while equal sizes pass.
    if (s.bestFit && (!Positive(s.minSize) || !Positive(s.maxSize) || s.minSize > s.maxSize)) {
        return Result<void>::Fail("text: best fit sizes " + std::to_string(s.minSize) + ".." +
                                  std::to_string(s.maxSize) +
                                  " must be positive, the smaller first");
    }
    return {};
}

}  // namespace engine
