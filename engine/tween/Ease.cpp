#include "engine/tween/Ease.h"

#include <cassert>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kHalfPi = kPiF * 0.5f;
constexpr float kTwoPi = kPiF * 2.0f;
constexpr EaseParams kDefaultParams{};

float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1 / kSpan) return kScale * t * t;
    if (t < 2 / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

// Phase shift that makes an elastic swing of this amplitude pass through the end value.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

float ElasticPeriod(float period, float fallback) {
    return period > 0 ? period : fallback;
}

float InElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.3f);
    const float shift = ElasticShift(amplitude, period);
    t -= 1;
    return -(amplitude * std::exp2(10 * t) * std::sin((t - shift) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.3f);
    const float shift = ElasticShift(amplitude, period);
    return amplitude * std::exp2(-10 * t) * std::sin((t - shift) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.45f);
    const float shift = ElasticShift(amplitude, period);
    const float u = 2 * t - 1;
    const float swing = amplitude * std::sin((u - shift) * kTwoPi / period);
    if (u < 0) return -0.5f * std::exp2(10 * u) * swing;
    return 0.5f * std::exp2(-10 * u) * swing + 1;
}

float InBack(float t, float s) {
    return t * t * ((s + 1) * t - s);
}

float OutBack(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float InOutBack(float t, float s) {
    s *= 1.525f;
    const float u = 2 * t;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    const float v = u - 2;
    return 0.5f * (v * v * ((s + 1) * v + s) + 2);
}

// A flash runs the value to the end and back `count` times; odd flashes rise, even ones fall,
// each shaped by the quadratic form of its kind, under an envelope set by `period`.
float FlashCurve(Ease ease, float t, float overshoot, float period) {
    const int count = overshoot >= 1 && std::isfinite(overshoot) ? static_cast<int>(overshoot) : 1;
    const float scaled = t * static_cast<float>(count);
    int index = static_cast<int>(std::ceil(scaled));  // 1-based flash under t
    if (index < 1) index = 1;
    float local = scaled - static_cast<float>(index - 1);
    if (index % 2 == 0) local = 1 - local;  // the falling half mirrors the rising one in time
    float shaped = local;
    switch (ease) {
        case Ease::InFlash:
            shaped = local * local;
            break;
        case Ease::OutFlash:
            shaped = local * (2 - local);
            break;
        case Ease::InOutFlash:
            shaped = local < 0.5f ? 2 * local * local : 1 - 2 * (1 - local) * (1 - local);
            break;
        default:
            break;
    }
    period = period < -1 ? -1 : (period > 1 ? 1 : period);
    const float envelope = period >= 0 ? 1 - period * (1 - t) : 1 + period * t;
    return shaped * envelope;
}

float Curve(Ease ease, float t, const EaseParams& p) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPiF * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = t - 1;
            return 16 * u * u * u * u * u + 1;
        }
        case Ease::InExpo:
            return t <= 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5f) return 0.5f * std::exp2(20 * t - 10);
            return 0.5f * (2 - std::exp2(-20 * t + 10));
        }
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            const float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            const float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InElastic:
            return InElastic(t, p.amplitude, p.period);
        case Ease::OutElastic:
            return OutElastic(t, p.amplitude, p.period);
        case Ease::InOutElastic:
            return InOutElastic(t, p.amplitude, p.period);
        case Ease::InBack:
            return InBack(t, p.overshoot);
        case Ease::OutBack:
            return OutBack(t, p.overshoot);
        case Ease::InOutBack:
            return InOutBack(t, p.overshoot);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(ease, t, p.overshoot, p.period);
    }
    assert(false && "not an easing");
    return t;
}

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
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i].value != i) return false;
    return true;
}
static_assert(NamesInOrder());

}  // namespace

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, kDefaultParams);
}

float Evaluate(Ease ease, float t, const EaseParams& params) {
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    return Curve(ease, t, params);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    assert(index < std::size(kNames));
    return index < std::size(kNames) ? kNames[index].name : std::string_view("Linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EnumEntry& entry : kNames)
        if (entry.name == name) return static_cast<Ease>(entry.value);
    return std::nullopt;
}

std::span<const EnumEntry> EnumTraits<Ease>::Entries() {
    return kNames;
}

}  // namespace engine
