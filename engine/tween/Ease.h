#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

// Easing curves: each maps the share of a tween's time (0..1) to the share of its change.
// clang-format off
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;
// What a tween uses when nobody names an easing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
    // Back: how far the curve overshoots. Flash: the number of flashes (whole part, at least 1).
    float overshoot = 1.70158f;
    // Elastic: the height of the swings; below 1 counts as 1.
    float amplitude = 1.0f;
    // Elastic: the length of one swing as a share of the time; 0 or less picks 0.3 (0.45 for
    // the in-out form). Flash: -1..1 shapes the flashes' envelope: 0 keeps every flash full,
    // positive grows them from 1 - period to full, negative fades them from full to 1 + period.
    float period = 0.0f;

    bool operator==(const EaseParams&) const = default;
};

// t is clamped to [0, 1]; NaN reads as 0. Every curve gives 0 at 0; all but the flashes with an
// even count or a fading envelope give 1 at 1. Elastic and back curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseParams& params);

// The curve's name as scene data writes it ("InOutSine"), and back.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// Easings are scene-data fields by name.
template <>
struct EnumTraits<Ease> {
    static constexpr std::string_view kName = "engine::Ease";
    static std::span<const EnumEntry> Entries();
};

}  // namespace engine
