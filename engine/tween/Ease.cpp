/*
 * Connects an easing chosen at run time with the curve templates, and easings with their names.
 * Evaluate clamps the time share and passes it to Curve, which selects the matching CurveOf
 * instance. A single table, kNames, serves the name side: EaseName indexes it by enum value,
 * EaseFromName searches it, and EnumTraits hands it out whole. That indexing depends on the table
 * following the enum's order, which is checked at compile time.
 */
#include "engine/tween/Ease.h"

#include <cassert>
#include <iterator>

#include "engine/tween/EaseCurves.h"

namespace engine {

namespace {

// Turns the run-time value into a template argument, one case per enumerator. It does not clamp t
// itself; Evaluate does so before calling. A new enumerator needs a case here as well as one in
// CurveOf and a row in kNames.
float Curve(Ease ease, float t, const EaseParams& p) {
    using namespace easing;
    switch (ease) {
        case Ease::Linear:
            return CurveOf<Ease::Linear>(t, p);
        case Ease::InSine:
            return CurveOf<Ease::InSine>(t, p);
        case Ease::OutSine:
            return CurveOf<Ease::OutSine>(t, p);
        case Ease::InOutSine:
            return CurveOf<Ease::InOutSine>(t, p);
        case Ease::InQuad:
            return CurveOf<Ease::InQuad>(t, p);
        case Ease::OutQuad:
            return CurveOf<Ease::OutQuad>(t, p);
        case Ease::InOutQuad:
            return CurveOf<Ease::InOutQuad>(t, p);
        case Ease::InCubic:
            return CurveOf<Ease::InCubic>(t, p);
        case Ease::OutCubic:
            return CurveOf<Ease::OutCubic>(t, p);
        case Ease::InOutCubic:
            return CurveOf<Ease::InOutCubic>(t, p);
        case Ease::InQuart:
            return CurveOf<Ease::InQuart>(t, p);
        case Ease::OutQuart:
            return CurveOf<Ease::OutQuart>(t, p);
        case Ease::InOutQuart:
            return CurveOf<Ease::InOutQuart>(t, p);
        case Ease::InQuint:
            return CurveOf<Ease::InQuint>(t, p);
        case Ease::OutQuint:
            return CurveOf<Ease::OutQuint>(t, p);
        case Ease::InOutQuint:
            return CurveOf<Ease::InOutQuint>(t, p);
        case Ease::InExpo:
            return CurveOf<Ease::InExpo>(t, p);
        case Ease::OutExpo:
            return CurveOf<Ease::OutExpo>(t, p);
        case Ease::InOutExpo:
            return CurveOf<Ease::InOutExpo>(t, p);
        case Ease::InCirc:
            return CurveOf<Ease::InCirc>(t, p);
        case Ease::OutCirc:
            return CurveOf<Ease::OutCirc>(t, p);
        case Ease::InOutCirc:
            return CurveOf<Ease::InOutCirc>(t, p);
        case Ease::InElastic:
            return CurveOf<Ease::InElastic>(t, p);
        case Ease::OutElastic:
            return CurveOf<Ease::OutElastic>(t, p);
        case Ease::InOutElastic:
            return CurveOf<Ease::InOutElastic>(t, p);
        case Ease::InBack:
            return CurveOf<Ease::InBack>(t, p);
        case Ease::OutBack:
            return CurveOf<Ease::OutBack>(t, p);
        case Ease::InOutBack:
            return CurveOf<Ease::InOutBack>(t, p);
        case Ease::InBounce:
            return CurveOf<Ease::InBounce>(t, p);
        case Ease::OutBounce:
            return CurveOf<Ease::OutBounce>(t, p);
        case Ease::InOutBounce:
            return CurveOf<Ease::InOutBounce>(t, p);
        case Ease::Flash:
            return CurveOf<Ease::Flash>(t, p);
        case Ease::InFlash:
            return CurveOf<Ease::InFlash>(t, p);
        case Ease::OutFlash:
            return CurveOf<Ease::OutFlash>(t, p);
        case Ease::InOutFlash:
            return CurveOf<Ease::InOutFlash>(t, p);
    }
    // Reached only by a value that matches no enumerator, such as a bad cast. With asserts
    // compiled out, the result is the same as Linear.
    assert(false && "not an easing");
    return t;
}

// Takes both value and text from the enumerator, so the two cannot drift apart: EASE_ENTRY(InQuad)
// gives 4 and "InQuad". Renaming an enumerator therefore also changes the name that scene data
// must use.
#define EASE_ENTRY(name)                        \
    EnumEntry {                                 \
        static_cast<int64_t>(Ease::name), #name \
    }
constexpr EnumEntry kNames[kEaseCount] = {
    EASE_ENTRY(Linear),       EASE_ENTRY(InSine),     EASE_ENTRY(OutSine),
    EASE_ENTRY(InOutSine),    EASE_ENTRY(InQuad),     EASE_ENTRY(OutQuad),
    EASE_ENTRY(InOutQuad),    EASE_ENTRY(InCubic),    EASE_ENTRY(OutCubic),
    EASE_ENTRY(InOutCubic),   EASE_ENTRY(InQuart),    EASE_ENTRY(OutQuart),
    EASE_ENTRY(InOutQuart),   EASE_ENTRY(InQuint),    EASE_ENTRY(OutQuint),
    EASE_ENTRY(InOutQuint),   EASE_ENTRY(InExpo),     EASE_ENTRY(OutExpo),
    EASE_ENTRY(InOutExpo),    EASE_ENTRY(InCirc),     EASE_ENTRY(OutCirc),
    EASE_ENTRY(InOutCirc),    EASE_ENTRY(InElastic),  EASE_ENTRY(OutElastic),
    EASE_ENTRY(InOutElastic), EASE_ENTRY(InBack),     EASE_ENTRY(OutBack),
    EASE_ENTRY(InOutBack),    EASE_ENTRY(InBounce),   EASE_ENTRY(OutBounce),
    EASE_ENTRY(InOutBounce),  EASE_ENTRY(Flash),      EASE_ENTRY(InFlash),
    EASE_ENTRY(OutFlash),     EASE_ENTRY(InOutFlash),
};
#undef EASE_ENTRY

// EaseName looks names up by value.
constexpr bool NamesInOrder() {
    // Swapping InSine and OutSine, for example, would put value 2 at index 1 and stop the build.
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i].value != i) return false;
    return true;
}
static_assert(NamesInOrder());

}  // namespace

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, easing::kDefaultParams);
}

// The only clamp on this path, so the curves can rely on 0..1: a t of 1.2 is evaluated as 1, and a
// NaN as 0.
float Evaluate(Ease ease, float t, const EaseParams& params) {
    return Curve(ease, easing::ClampShare(t), params);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    assert(index < std::size(kNames));
    // An out-of-range value reads as "Linear" when asserts are off, which agrees with Curve
    // returning t for it.
    return index < std::size(kNames) ? kNames[index].name : std::string_view("Linear");
}

// Compares whole names with case, so "inquad" finds nothing. An unknown name gives nullopt rather
// than a default, and the caller decides what to do.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EnumEntry& entry : kNames)
        if (entry.name == name) return static_cast<Ease>(entry.value);
    return std::nullopt;
}

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const EnumEntry> EnumTraits<Ease>::Entries() {
    return kNames;
}

}  // namespace engine
