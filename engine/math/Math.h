#pragma once
// The engine's math vocabulary. Left-handed, y up, x right, z forward; angles in degrees at every
// API. Vectors and quaternions are GLM's; what GLM lacks, or names differently, is here.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {

// Rotation that turns about z, then x, then y (world axes), in degrees: q = qy * qx * qz.
// A positive turn about y takes +z towards +x, about x takes +z towards -y, about z takes +x
// towards +y.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
// The Euler angles of a rotation, each in [0, 360). At the poles (x = 90 or 270) z reads 0 and
// y carries the whole turn about the vertical.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);  // a zero axis gives the identity
// Rotation whose +z looks along forward and whose +y is as close to up as it can be.
// A zero forward gives the identity; an up parallel to forward gives the shortest turn from +z.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::Up);
// Shortest turn taking from's direction onto to's; a half turn picks an axis perpendicular to
// from (about y when it can). A zero vector gives the identity.
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);  // a zero quaternion gives the identity
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]; the short way
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);  // normalised lerp, t clamped; the short way
// Turns at most maxDegrees towards to, never past it.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Shortest difference b - a between two angles, in (-180, 180].
float DeltaAngle(float a, float b);
float Repeat(float t, float length);  // in [0, length); length must be positive
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // clamped to [0, 1]; 0 when a == b
float LerpAngle(float a, float b, float t);    // the short way round; t clamped
// Steps by at most maxDelta and never overshoots (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// Equal within a relative 1e-6, or an absolute 1e-6 near zero.
bool Approximately(float a, float b);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);  // t clamped; lengths interpolated too
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);  // never overshoots
float Distance(const Vec3& a, const Vec3& b);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero for a (near) zero vector
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Scale(const Vec3& a, const Vec3& b);                // component-wise
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);  // v itself for a zero normal
float Angle(const Vec3& from, const Vec3& to);           // degrees, [0, 180]; 0 for a zero vector
// Angle(from, to), negative when the turn from -> to is negative about axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);  // t clamped

// Translation * rotation * scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 MultiplyPoint(const Mat4& m, const Vec3& p);     // full, with perspective divide (w 0 -> inf)
Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p);  // affine
Vec3 MultiplyVector(const Mat4& m, const Vec3& v);    // no translation

Color Lerp(const Color& a, const Color& b, float t);  // t clamped
Color LerpUnclamped(const Color& a, const Color& b, float t);

}  // namespace engine
