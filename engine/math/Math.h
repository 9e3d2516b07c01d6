#pragma once
// The engine's math vocabulary. Left-handed, y up, x right, z forward; angles in degrees at every
// API. Vectors and quaternions are GLM's; what GLM lacks, or names differently, is here.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm::quat(w, x, y, z)
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};

// Rotation that turns about z, then x, then y (world axes), in degrees.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
// The Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z looks along forward and whose +y is as close to up as it can be.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::Up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);  // normalised lerp, t clamped
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Shortest difference b - a between two angles, in (-180, 180].
float DeltaAngle(float a, float b);
float Repeat(float t, float length);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped to [0, 1]; 0 when a == b
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);  // t clamped; lengths interpolated too
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float Distance(const Vec3& a, const Vec3& b);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero for a (near) zero vector
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Scale(const Vec3& a, const Vec3& b);  // component-wise
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
float Angle(const Vec3& from, const Vec3& to);         // degrees, [0, 180]
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);  // t clamped

// Translation * rotation * scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 MultiplyPoint(const Mat4& m, const Vec3& p);    // full, with perspective divide
Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p);  // affine
Vec3 MultiplyVector(const Mat4& m, const Vec3& v);    // no translation

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);  // t clamped
Color LerpUnclamped(const Color& a, const Color& b, float t);

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // normalised by the constructor
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;  // plane: dot(normal, p) + distance = 0
    Plane() = default;
    Plane(const Vec3& inNormal, const Vec3& inPoint);
    float GetDistanceToPoint(const Vec3& p) const;
    bool GetSide(const Vec3& p) const;
    // Distance along the ray to the plane. False when the ray is parallel or the plane is behind
    // (then enter is the negative distance, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(const Vec3& mn, const Vec3& mx);
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    Vec3 ClosestPoint(const Vec3& p) const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(const Vec2& p) const;
    bool Overlaps(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
