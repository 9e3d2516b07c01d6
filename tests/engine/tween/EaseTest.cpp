/*
 * Checks the engine's easing curves against independent formulas. Small functions build the
 * reference curves, many by mirroring or joining a basic "in" curve, and a table pairs each with
 * an Ease value and optional parameters. The main test samples both sides at five times and
 * compares them within a small tolerance. The remaining tests cover time outside the unit range
 * and the conversion between curves and their names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Reference curves in double precision, written the textbook way: each "out" curve is the "in"
// curve mirrored, each "in-out" joins the two halves.
using Curve = std::function<double(double)>;
constexpr double kPi = 3.14159265358979323846;

Curve Out(Curve in) {
    return [in](double t) { return 1 - in(1 - t); };
}
// Each half runs the whole curve at double speed and half height. For the square, t = 0.25 gives
// 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
Curve InOut(Curve in) {
    return [in](double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
}
Curve Power(int n) {
    return [n](double t) { return std::pow(t, n); };
}
double InSine(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double InExpo(double t) {
    // The power alone would start at 2^-10, about 0.001, far outside the test's tolerance, so zero
    // is a case of its own.
    return t == 0 ? 0 : std::pow(2, 10 * t - 10);
}
double InCirc(double t) {
    return 1 - std::sqrt(1 - t * t);
}
Curve InBack(double s) {
    // Ends at 1 for any s, since (s + 1) - s = 1. A positive s makes it dip below zero first; s =
    // 0 leaves the plain cube.
    return [s](double t) { return (s + 1) * t * t * t - s * t * t; };
}
// Four parabolas that meet at height 1. The added constants are the low points between them: 0.75,
// 0.9375 and 0.984375.
double OutBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
// Decaying sine through the end value: amplitude a >= 1, period p. (With a = 1 the out and
// in-out forms are the mirrored in form, so only custom amplitudes need this one.)
Curve OutElastic(double a, double p) {
    return [a, p](double t) {
        // The ends are returned exactly, because the decaying term has not quite vanished at t =
        // 1.
        if (t == 0 || t == 1) return t;
        // The shift makes the sine term equal -1 at t = 0, so the curve starts at 0. It needs a >=
        // 1, as asin is undefined above 1.
        const double s = p / (2 * kPi) * std::asin(1 / a);
        return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    };
}
Curve InElastic(double a, double p) {
    return [a, p](double t) {
        if (t == 0 || t == 1) return t;
        const double s = p / (2 * kPi) * std::asin(1 / a);
        return -a * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p);
    };
}
// n flashes up and down, each shaped by `shape` on its own share of the time.
Curve Flashes(int n, Curve shape) {
    return [n, shape](double t) {
        if (t == 0) return 0.0;
        // k is the flash that t falls in, counted from 1; odd ones rise and even ones fall. With n
        // = 2, t = 0.75 gives k = 2 and local = 0.5, halfway down. An even n therefore ends at 0
        // and an odd n at 1.
        const int k = static_cast<int>(std::ceil(t * n));
        const double local = t * n - (k - 1);
        return k % 2 == 1 ? shape(local) : shape(1 - local);
    };
}

struct EaseCase {
    Ease ease;
    Curve reference;
    EaseParams params = {};
};

std::string CaseName(const EaseCase& c, const EaseParams& defaults) {
    std::string name(EaseName(c.ease));
    // Marks cases with their own parameters, so a failure can be told from the default case of the
    // same curve.
    if (!(c.params == defaults)) name += "_custom";
    return name;
}

TEST(Ease, EveryCurveMatchesItsFormulaAtFivePoints) {
    const Curve linear = [](double t) { return t; };
    const Curve quad = Power(2);
    // For the flash curves, overshoot carries the number of flashes.
    const EaseParams twoFlashes{.overshoot = 2};
    const EaseParams threeFlashes{.overshoot = 3};
    // OutBounce is the basic form here, so its mirror serves as the "in" curve. The in-out forms
    // of elastic and back use their own constants: a period of 0.45 instead of 0.3, and an
    // overshoot multiplied by 1.525.
    const std::vector<EaseCase> cases = {
        {Ease::Linear, linear},
        {Ease::InSine, InSine},
        {Ease::OutSine, Out(InSine)},
        {Ease::InOutSine, InOut(InSine)},
        {Ease::InQuad, quad},
        {Ease::OutQuad, Out(quad)},
        {Ease::InOutQuad, InOut(quad)},
        {Ease::InCubic, Power(3)},
        {Ease::OutCubic, Out(Power(3))},
        {Ease::InOutCubic, InOut(Power(3))},
        {Ease::InQuart, Power(4)},
        {Ease::OutQuart, Out(Power(4))},
        {Ease::InOutQuart, InOut(Power(4))},
        {Ease::InQuint, Power(5)},
        {Ease::OutQuint, Out(Power(5))},
        {Ease::InOutQuint, InOut(Power(5))},
        {Ease::InExpo, InExpo},
        {Ease::OutExpo, Out(InExpo)},
        {Ease::InOutExpo, InOut(InExpo)},
        {Ease::InCirc, InCirc},
        {Ease::OutCirc, Out(InCirc)},
        {Ease::InOutCirc, InOut(InCirc)},
        {Ease::InElastic, InElastic(1, 0.3)},
        {Ease::OutElastic, Out(InElastic(1, 0.3))},
        {Ease::InOutElastic, InOut(InElastic(1, 0.45))},
        {Ease::OutElastic, OutElastic(2, 0.5), {.amplitude = 2, .period = 0.5f}},
        {Ease::InBack, InBack(1.70158)},
        {Ease::OutBack, Out(InBack(1.70158))},
        {Ease::InOutBack, InOut(InBack(1.70158 * 1.525))},
        {Ease::InBack, InBack(0), {.overshoot = 0}},
        {Ease::InBounce, Out(OutBounce)},
        {Ease::OutBounce, OutBounce},
        {Ease::InOutBounce, InOut(Out(OutBounce))},
        // One flash by default: the plain shape.
        {Ease::Flash, linear},
        {Ease::InFlash, quad},
        {Ease::OutFlash, Out(quad)},
        {Ease::InOutFlash, InOut(quad)},
        {Ease::Flash, Flashes(2, linear), twoFlashes},
        {Ease::InFlash, Flashes(3, quad), threeFlashes},
        {Ease::OutFlash, Flashes(2, Out(quad)), twoFlashes},
        {Ease::InOutFlash, Flashes(2, InOut(quad)), twoFlashes},
        // A growing envelope: the first of two flashes peaks at 1 - 0.5 * (1 - 0.5).
        {Ease::Flash,
         [](double t) { return Flashes(2, [](double u) { return u; })(t) * (1 - 0.5 * (1 - t)); },
         {.overshoot = 2, .period = 0.5f}},
    };
    const EaseParams defaults;
    for (const EaseCase& c : cases) {
        // These times are exact in binary, so the cast to float loses nothing. They take in both
        // ends and the middle, where the in-out halves join.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(t), c.params), c.reference(t), 2e-6)
                << CaseName(c, defaults) << " at t = " << t;
        }
    }
}

TEST(Ease, ClampsTimeAndReadsNaNAsStart) {
    // Without clamping, the square would give 1 at -1 and 4 at 2, so both results show that the
    // time is limited first.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, -1), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 2), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, std::nanf("")), 0);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    // Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
}  // namespace engine
