// Scalar, vector, matrix and colour helpers.
#include "engine/math/Math.h"

#include <cassert>
#include <cmath>

namespace engine {
namespace {
// Vectors shorter than this are treated as zero: they have no reliable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

// Wraps the difference into [0, 360), then takes anything above 180 the other way round. From 10
// to 350 the difference is 340, which becomes -20; exactly 180 stays positive.
float DeltaAngle(float a, float b) {
    const float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float Repeat(float t, float length) {
    assert(length > 0 && "Repeat needs a positive length");
    // fmod keeps the sign of t: -30 with length 360 stays -30, and the next line lifts it to 330.
    float r = std::fmod(t, length);
    if (r < 0) r += length;
    return r >= length ? 0.0f : r;  // a tiny negative t rounds up to length
}

float Clamp(float v, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged, through Clamp01 as well.
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float LerpUnclamped(float a, float b, float t) {
    // Rounding can leave the result at t = 1 slightly off b.
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    // Avoids dividing by zero. A reversed range works: a = 10, b = 0, v = 7.5 gives 0.25.
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    // Returning target itself lets repeated steps land on it exactly.
    if (std::fabs(diff) <= maxDelta) return target;
    return current + std::copysign(maxDelta, diff);
}

bool Approximately(float a, float b) {
    // The floor of 1 makes the tolerance absolute for small values; at 1000 it is about 0.001.
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= 1e-6f * scale;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// Direction and length are interpolated separately. From (2, 0, 0) to (0, 4, 0) at t = 0.5 the
// result is turned 45 degrees and has length 3. A vector too short to have a direction falls back
// to a straight blend.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float lenA = glm::length(a), lenB = glm::length(b);
    if (lenA < kNormalizeEpsilon || lenB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Quat turn = SlerpUnclamped(kIdentity, FromToRotation(a, b), t);
    return turn * (a / lenA) * LerpUnclamped(lenA, lenB, t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    // The zero test matters for a negative maxDistance, which fails the first test and would
    // divide by zero below.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta * (maxDistance / dist);
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::distance(a, b);
}
float Magnitude(const Vec3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

Vec3 Normalized(const Vec3& v) {
    const float len = glm::length(v);
    return len > kNormalizeEpsilon ? v / len : Vec3(0);
}

float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
Vec3 Scale(const Vec3& a, const Vec3& b) {
    return a * b;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    const float sqr = glm::dot(normal, normal);
    if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return v;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
    // 0) gives (1, 0, 3).
    return v - normal * (glm::dot(v, normal) / sqr);
}

float Angle(const Vec3& from, const Vec3& to) {
    if (glm::length(from) < kNormalizeEpsilon || glm::length(to) < kNormalizeEpsilon) return 0.0f;
    // atan2 keeps its precision for small and near-straight angles, unlike acos.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float angle = Angle(from, to);
    // Only the sign of the dot product counts, so axis need not be unit length; a zero product
    // leaves the angle positive.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Normalising keeps a non-unit quaternion from distorting the matrix. Scaling the columns then
    // equals multiplying by a scale matrix on the right.
    Mat4 m = glm::mat4_cast(Normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

Vec3 MultiplyPoint(const Mat4& m, const Vec3& p) {
    const Vec4 h = m * Vec4(p, 1.0f);
    return Vec3(h) / h.w;
}

Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p) {
    // Drops w without dividing, which is right only while the matrix's bottom row is (0, 0, 0, 1).
    return Vec3(m * Vec4(p, 1.0f));
}
Vec3 MultiplyVector(const Mat4& m, const Vec3& v) {
    // With w = 0 the translation column adds nothing, but scale still applies.
    return Vec3(m * Vec4(v, 0.0f));
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
    // Alpha blends like the other channels, and nothing is clamped: 0.5 to 1 at t = 2 gives 1.5.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

}  // namespace engine
