/*
 * Computes every curve as a plain function of a time share already within 0..1. CurveOf selects
 * the formula from its template argument: short ones stand in its cases, while bounce, elastic,
 * back and flash go to the helpers above it, the last three with numbers from EaseParams. Many Out
 * forms are the In form mirrored in time and value, and the InOut forms join two halves at t =
 * 0.5. Code that calls CurveOf directly has to apply ClampShare first.
 */
#pragma once
#include <cmath>

#include "engine/tween/Ease.h"

// The easing curves as inline code, for Evaluate and for loops that ease many values at once.
namespace engine::easing {

inline constexpr EaseParams kDefaultParams{};

// Evaluate's clamp: NaN and anything below 0 read as 0, anything above 1 as 1.
inline float ClampShare(float t) {
    // Written as a negated comparison because NaN fails every comparison; t <= 0 would let it
    // through.
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    return t;
}

inline constexpr float kPiF = 3.14159265358979323846f;
inline constexpr float kHalfPi = kPiF * 0.5f;
inline constexpr float kTwoPi = kPiF * 2.0f;

// Four parabolas of equal steepness that meet at height 1. kScale is kSpan squared, so the first
// reaches 7.5625 / 7.5625 = 1 at t = 1 / 2.75. The second is 0.5 / 2.75 from its centre at either
// end, which adds 0.25 to its floor of 0.75 and gives 1 again. Changing one constant alone breaks
// the joins.
inline float OutBounce(float t) {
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
inline float ElasticShift(float& amplitude, float period) {
    // Raises the caller's amplitude too, as it is passed by reference; asin(1 / amplitude) has no
    // value below 1. At exactly 1 both branches agree, since asin(1) is a quarter turn. An
    // amplitude of 2 with a period of 0.3 gives 0.3 / 12 = 0.025.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

inline float ElasticPeriod(float period, float fallback) {
    return period > 0 ? period : fallback;
}

inline float InElastic(float t, float amplitude, float period) {
    // The swing still has a factor of 2^-10 at t = 0, so the ends are returned exactly instead of
    // computed.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.3f);
    // Has to come before amplitude is used below, because it may raise it to 1.
    const float shift = ElasticShift(amplitude, period);
    t -= 1;
    return -(amplitude * std::exp2(10 * t) * std::sin((t - shift) * kTwoPi / period));
}

inline float OutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.3f);
    const float shift = ElasticShift(amplitude, period);
    return amplitude * std::exp2(-10 * t) * std::sin((t - shift) * kTwoPi / period) + 1;
}

inline float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    period = ElasticPeriod(period, 0.45f);
    const float shift = ElasticShift(amplitude, period);
    // u runs from -1 to 1, growing the swing up to the middle and fading it after. At u = 0 the
    // shift makes swing -1, so both halves give 0.5 there.
    const float u = 2 * t - 1;
    const float swing = amplitude * std::sin((u - shift) * kTwoPi / period);
    if (u < 0) return -0.5f * std::exp2(10 * u) * swing;
    return 0.5f * std::exp2(-10 * u) * swing + 1;
}

// Negative until t reaches s / (s + 1), about 0.63 for the default overshoot; an s of 0 leaves
// plain t cubed.
inline float InBack(float t, float s) {
    return t * t * ((s + 1) * t - s);
}

// Equals 1 - InBack(1 - t, s), so the overshoot comes near the end and goes above 1.
inline float OutBack(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

inline float InOutBack(float t, float s) {
    s *= 1.525f;
    const float u = 2 * t;
    // Both halves come to 0.5 at u = 1 whatever s is, so the overshoot can change without opening
    // a gap.
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    const float v = u - 2;
    return 0.5f * (v * v * ((s + 1) * v + s) + 2);
}

// A flash runs the value to the end and back `count` times; odd flashes rise, even ones fall,
// each shaped by the quadratic form of its kind, under an envelope set by `period`.
inline float FlashCurve(Ease ease, float t, float overshoot, float period) {
    // Fractions are cut off, so the default overshoot of 1.70158 means one flash. NaN, infinity
    // and values below 1 also give one, which keeps them away from the integer cast.
    const int count = overshoot >= 1 && std::isfinite(overshoot) ? static_cast<int>(overshoot) : 1;
    const float scaled = t * static_cast<float>(count);
    // With count 2 and t = 0.625, scaled is 1.25, index 2 and local 0.25, which the mirroring
    // turns into 0.75. Rounding up keeps t = 0.5 in flash 1 at its peak, and t = 1 at the end of
    // flash 2, where the value is 0.
    int index = static_cast<int>(std::ceil(scaled));  // 1-based flash under t
    // At t = 0 the ceiling is 0, which would name a flash before the first.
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
    // Uses the time of the whole tween, not of one flash, so the envelope runs across all of them.
    // A period of -0.5 gives 0.75 at t = 0.5.
    const float envelope = period >= 0 ? 1 - period * (1 - t) : 1 + period * t;
    return shaped * envelope;
}

// One curve with the easing fixed at compile time, so that a loop over many values of one easing
// carries no switch. t must already be clamped.
template <Ease E>
inline float CurveOf(float t, const EaseParams& p) {
    switch (E) {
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
            // u runs from -1 to 0 over the second half, so the curve starts at 0.5 and lands
            // exactly on 1.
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
            // 2^-10 is about 0.001 rather than 0, so the start needs its own case; OutExpo has the
            // same need at its end.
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
            // A t above 1 would make the root's argument negative and the result NaN, one reason
            // the clamp must come first.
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
            // Each half runs a full bounce at double speed and half height. At t = 0.25
            // OutBounce(0.5) is 0.765625, which gives about 0.117.
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(E, t, p.overshoot, p.period);
    }
    return t;
}

}  // namespace engine::easing
