// Quaternion helpers: Euler angles in z-x-y order, look and from-to rotations, interpolation.
#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

// Below this |cos x| the z and y turns share one axis and cannot be told apart.
constexpr double kGimbalCos = 1e-6;
// Vectors shorter than this have no usable direction.
constexpr float kTinyLength = 1e-6f;

double WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    return r;
}

float WrapDegreesToFloat(double degrees) {
    float r = static_cast<float>(WrapDegrees(degrees));
    return r >= 360.0f ? 0.0f : r;  // rounding just below 360 up to it
}

// Any unit vector perpendicular to the unit vector v, preferring the world y axis so that a half
// turn of +z goes about the vertical.
Vec3 AnyPerpendicular(const Vec3& v) {
    Vec3 axis = glm::cross(v, vec3::Right);
    if (glm::length(axis) < kTinyLength) axis = glm::cross(v, vec3::Up);
    return glm::normalize(axis);
}

}  // namespace

Quat Euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(x * kDeg2Rad, vec3::Right);
    const Quat qy = glm::angleAxis(y * kDeg2Rad, vec3::Up);
    const Quat qz = glm::angleAxis(z * kDeg2Rad, vec3::Forward);
    return qy * qx * qz;
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 EulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz; in double so that angles near the poles keep their precision.
    glm::dquat d(q.w, q.x, q.y, q.z);
    const double len = glm::length(d);
    if (len == 0.0) return Vec3(0);
    d /= len;
    const glm::dmat3 m = glm::mat3_cast(d);  // m[column][row]
    const double r12 = m[2][1], r02 = m[2][0], r22 = m[2][2];
    const double r10 = m[0][1], r11 = m[1][1], r00 = m[0][0], r20 = m[0][2];

    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double x = std::atan2(-r12, cosX);
    double y, z;
    if (cosX > kGimbalCos) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {
        // z and y turn about the same axis here: give it all to y.
        y = std::atan2(-r20, r00);
        z = 0.0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegreesToFloat(x * kToDeg), WrapDegreesToFloat(y * kToDeg),
            WrapDegreesToFloat(z * kToDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < kTinyLength) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float forwardLen = glm::length(forward);
    if (forwardLen < kTinyLength) return kIdentity;
    const Vec3 f = forward / forwardLen;
    const Vec3 upDir = Normalized(up);
    Vec3 right = glm::cross(upDir, f);
    const float rightLen = glm::length(right);
    if (rightLen < kTinyLength) return FromToRotation(vec3::Forward, f);
    right /= rightLen;
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float fromLen = glm::length(from), toLen = glm::length(to);
    if (fromLen < kTinyLength || toLen < kTinyLength) return kIdentity;
    const Vec3 a = from / fromLen, b = to / toLen;
    const float cosAngle = glm::dot(a, b);
    if (cosAngle < -1.0f + 1e-6f) return glm::angleAxis(kPi, AnyPerpendicular(a));
    // Half-way quaternion: (1 + cos, a x b) normalises to the turn of half the angle.
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + cosAngle, c.x, c.y, c.z));
}

Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}

Quat Normalize(const Quat& q) {
    const float len = glm::length(q);
    if (len == 0.0f) return kIdentity;
    return q / len;
}

float Angle(const Quat& a, const Quat& b) {
    const Quat r = glm::inverse(a) * b;
    const float s = glm::length(Vec3(r.x, r.y, r.z));
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRad2Deg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    // a * (a^-1 b)^t, with the relative turn taken the short way.
    const Quat from = Normalize(a);
    Quat r = glm::inverse(from) * Normalize(b);
    if (r.w < 0) r = -r;
    const Vec3 v(r.x, r.y, r.z);
    const float s = glm::length(v);
    if (s == 0.0f) return from;
    const float angle = 2.0f * std::atan2(s, r.w);
    return Normalize(from * glm::angleAxis(angle * t, v / s));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    const Quat from = Normalize(a);
    Quat to = Normalize(b);
    if (glm::dot(from, to) < 0) to = -to;
    return Normalize(from * (1.0f - t) + to * t);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return Normalize(to);
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace engine
