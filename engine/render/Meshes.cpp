/*
 * Builds basic solids and flat shapes about the origin from the caller's sizes. Each shape
 * function first runs its parameters through a Checker chain and returns the first complaint as a
 * failed result. Flat-faced shapes then give MeshBuilder polygons with an outward hint, round ones
 * describe a profile that Lathe turns about the y axis, and Plane lays out its own grid. Winding
 * is left to MeshBuilder, which takes it from the normals, so a wrong normal or hint would turn a
 * face inside out.
 */
#include "engine/render/Meshes.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/math/Finite.h"
#include "engine/render/MeshBuilder.h"

namespace engine::meshes {

namespace {

// Bounds the vertex count as well: the largest Plane has 1025 * 1025 = 1050625 vertices, well
// within 32-bit indices.
constexpr int kMaxSegments = 1024;

// The first complaint about a shape's parameters, if any.
class Checker {
public:
    explicit Checker(const char* shape) : _shape(shape) {}
    Checker& Positive(float value, const char* what) {
        // Once an error is set, later checks leave it alone, so the order of a chain decides which
        // complaint is reported. The finite test also rejects NaN and infinity.
        if (!_error && !(std::isfinite(value) && value > 0))
            _error = fmt::format("{}: {} must be a positive number, got {}", _shape, what, value);
        return *this;
    }
    Checker& Positive(const Vec3& v, const char* what) {
        if (!_error && !(IsFinite(v) && v.x > 0 && v.y > 0 && v.z > 0))
            _error = fmt::format("{}: {} must be positive on every axis, got ({}, {}, {})", _shape,
                                 what, v.x, v.y, v.z);
        return *this;
    }
    Checker& Count(int value, int least, const char* what) {
        if (!_error && (value < least || value > kMaxSegments))
            _error = fmt::format("{}: {} must be {}..{}, got {}", _shape, what, least, kMaxSegments,
                                 value);
        return *this;
    }
    Checker& Arc(float start, float end) {
        const float span = end - start;
        // Start and end may be negative or above 360; only their difference is limited. From 350
        // to 380 is a valid arc of 30 degrees, while equal angles fail.
        if (!_error && !(std::isfinite(start) && std::isfinite(end) && span > 0 && span <= 360))
            _error =
                fmt::format("{}: the arc from {} to {} degrees must turn forwards by at most 360",
                            _shape, start, end);
        return *this;
    }
    // A forward arc of at most a whole turn, in 1.. steps (3.. for a whole turn).
    Checker& Sweep(float start, float end, int segments) {
        Arc(start, end).Count(segments, 1, "segments");
        // Two steps round a whole turn would lie 180 degrees apart and fold the surface flat. A
        // partial arc may use a single step.
        return That(end - start < 360 || segments >= 3, "a whole turn needs at least 3 segments");
    }
    Checker& That(bool ok, const std::string& complaint) {
        // The complaint is a finished string, so callers format it even when the check passes.
        if (!_error && !ok) _error = fmt::format("{}: {}", _shape, complaint);
        return *this;
    }
    std::optional<std::string> Error() const { return _error; }

private:
    const char* _shape;
    std::optional<std::string> _error;
};

// One ring of a surface of revolution: a point of the profile (distance from the axis, height)
// and the profile's outward normal there. Two rows at one point with different normals make a
// hard edge.
struct ProfileRow {
    float radius;
    float y;
    Vec2 normal;  // (away from the axis, up)
};

// Angle 0 points along +z and 90 along +x. It also turns a profile normal into a 3D one, with its
// outward part as the radius and its upward part as y.
Vec3 Around(float radius, float y, float degrees) {
    const float a = degrees * kDeg2Rad;
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

// Sweeps the profile about +y from `start` to `end` degrees; a partial sweep is closed by flat
// ends cut along the profile's outline.
std::unique_ptr<Mesh> Lathe(const std::vector<ProfileRow>& profile, bool closedProfile, float start,
                            float end, int segments, const char* name) {
    MeshBuilder builder;
    const size_t rows = profile.size();
    std::vector<float> along(rows, 0);
    // Distance travelled along the profile up to each row, used for v. Two rows at one point get
    // the same distance, so the texture runs on across a hard edge.
    for (size_t r = 1; r < rows; ++r)
        along[r] = along[r - 1] + glm::length(Vec2(profile[r].radius - profile[r - 1].radius,
                                                   profile[r].y - profile[r - 1].y));
    // Keeps the division for v defined if the profile has no length.
    const float total = along.back() > 0 ? along.back() : 1;

    // One more column than steps: on a whole turn the last column lies on the first, but has u = 1
    // instead of 0, so the texture does not run backwards in the last step.
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r < rows; ++r) {
        const ProfileRow& row = profile[r];
        for (uint32_t i = 0; i < columns; ++i) {
            const float t = static_cast<float>(i) / segments;
            const float angle = start + (end - start) * t;
            Vertex v;
            v.position = Around(row.radius, row.y, angle);
            v.normal = glm::normalize(Around(row.normal.x, row.normal.y, angle));
            v.uv = {t, along[r] / total};
            builder.AddVertex(v);
        }
    }
    auto at = [&](size_t row, uint32_t column) {
        // The row wraps round, so on a closed profile the strip after the last row joins the first
        // one again.
        return static_cast<uint32_t>(row % rows) * columns + column;
    };
    const size_t strips = closedProfile ? rows : rows - 1;
    for (size_t r = 0; r < strips; ++r)
        for (uint32_t i = 0; i < columns - 1; ++i) {
            // Two triangles for each cell. Strips between rows at the same point have no area and
            // are dropped by AddTriangle, which leaves the hard edge. Where a row has radius 0,
            // one of the two collapses and only the other stays.
            builder.AddTriangle(at(r, i), at(r + 1, i), at(r + 1, i + 1));
            builder.AddTriangle(at(r, i), at(r + 1, i + 1), at(r, i + 1));
        }

    // A whole turn meets itself and needs no ends.
    if (end - start < 360) {
        std::vector<Vec2> outline;
        for (const ProfileRow& row : profile) {
            const Vec2 p{row.radius, row.y};
            // Hard edges repeat a point, which the flat ends do not need: the 6 rows of a cylinder
            // segment become 4 corners.
            if (outline.empty() || glm::length(outline.back() - p) > 1e-6f) outline.push_back(p);
        }
        // A ring's profile finishes where it began, so the last point is dropped too, and its 8
        // rows also become 4 corners.
        if (outline.size() > 1 && glm::length(outline.back() - outline.front()) < 1e-6f)
            outline.pop_back();
        for (float angle : {start, end}) {
            std::vector<Vec3> cap;
            for (const Vec2& p : outline) cap.push_back(Around(p.x, p.y, angle));
            const float a = angle * kDeg2Rad;
            const Vec3 tangent{std::cos(a), 0, -std::sin(a)};  // the way the angle grows
            // The start end faces against the sweep and the other along it. The outline must be
            // convex, since AddFlatPolygon fills it with a fan.
            builder.AddFlatPolygon(cap, angle == start ? -tangent : tangent);
        }
    }
    return builder.Build(name);
}

// Adds a convex solid's faces; each face's outward side is away from the solid's centre.
void AddConvexFace(MeshBuilder& builder, std::initializer_list<Vec3> points) {
    // The solid's centre is taken to be the origin, so the mean of the face's points serves as the
    // outward direction. The origin must lie inside the solid and off the plane of the face.
    Vec3 centre{0};
    for (const Vec3& p : points) centre += p;
    builder.AddFlatPolygon(std::vector<Vec3>(points), centre / static_cast<float>(points.size()));
}

MeshResult Fail(const std::optional<std::string>& error) {
    // The error must be set; callers come here only after testing it.
    return MeshResult::Fail(*error);
}

}  // namespace

MeshResult Box(const Vec3& size) {
    if (auto e = Checker("box").Positive(size, "size").Error()) return Fail(e);
    const Vec3 h = size * 0.5f;
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // The face's four corners: walk the other two axes round the square.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 corners[4];
            // The signs go round the square: (-,-), (+,-), (+,+), (-,+). Any order that crossed
            // over would make a bow tie instead of a face.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = side * h[axis];
                corners[k][u] = su[k] * h[u];
                corners[k][v] = sv[k] * h[v];
            }
            AddConvexFace(b, {corners[0], corners[1], corners[2], corners[3]});
        }
    return b.Build("Box");
}

MeshResult Wedge(const Vec3& size, float frontHeight) {
    if (auto e = Checker("wedge")
                     .Positive(size, "size")
                     .That(std::isfinite(frontHeight) && frontHeight >= 0 && frontHeight < size.y,
                           fmt::format("front height {} must be 0 or more and below the height {}",
                                       frontHeight, size.y))
                     .Error())
        return Fail(e);
    const Vec3 h = size * 0.5f;
    // The height where the slope ends at the +z side: size.y = 2 and frontHeight = 0.5 give -1 +
    // 0.5 = -0.5.
    const float front = -h.y + frontHeight;
    MeshBuilder b;
    auto face = [&](std::initializer_list<Vec3> points, const Vec3& outward) {
        b.AddFlatPolygon(std::vector<Vec3>(points), outward);
    };
    face({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}, -vec3::Up);
    face({{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}},
         -vec3::Forward);
    // From back to front the slope runs by (0, frontHeight - size.y, size.z). The hint is at right
    // angles to that, pointing up and forwards.
    face({{-h.x, h.y, -h.z}, {-h.x, front, h.z}, {h.x, front, h.z}, {h.x, h.y, -h.z}},
         Vec3(0, size.z, size.y - frontHeight));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * h.x;
        // At a front height of 0 the slope meets the floor, so two corners of each side would
        // coincide. The sides become triangles and the front face is left out.
        if (frontHeight > 0)
            face({{x, -h.y, -h.z}, {x, h.y, -h.z}, {x, front, h.z}, {x, -h.y, h.z}},
                 Vec3(side, 0, 0));
        else
            face({{x, -h.y, -h.z}, {x, h.y, -h.z}, {x, -h.y, h.z}}, Vec3(side, 0, 0));
    }
    if (frontHeight > 0)
        face({{-h.x, -h.y, h.z}, {-h.x, front, h.z}, {h.x, front, h.z}, {h.x, -h.y, h.z}},
             vec3::Forward);
    return b.Build("Wedge");
}

MeshResult Prism(const Vec3& size) {
    if (auto e = Checker("prism").Positive(size, "size").Error()) return Fail(e);
    const Vec3 h = size * 0.5f;
    MeshBuilder b;
    // The cross-section is a triangle in x and y, and the ridge runs along z above the middle of
    // the base.
    const Vec3 left{-h.x, -h.y, 0}, right{h.x, -h.y, 0}, apex{0, h.y, 0};
    const Vec3 back{0, 0, -h.z}, front{0, 0, h.z};
    AddConvexFace(b, {left + back, right + back, apex + back});
    AddConvexFace(b, {left + front, right + front, apex + front});
    AddConvexFace(b, {left + back, right + back, right + front, left + front});
    AddConvexFace(b, {left + back, apex + back, apex + front, left + front});
    AddConvexFace(b, {right + back, apex + back, apex + front, right + front});
    return b.Build("Prism");
}

MeshResult CylinderSegment(float radius, float height, float startAngle, float endAngle,
                           int segments) {
    if (auto e = Checker("cylinder segment")
                     .Positive(radius, "radius")
                     .Positive(height, "height")
                     .Sweep(startAngle, endAngle, segments)
                     .Error())
        return Fail(e);
    const float y = height * 0.5f;
    // From the bottom centre outwards, up the side and back to the axis. Both corners at the rim
    // appear twice, once for the flat face and once for the side.
    const std::vector<ProfileRow> profile = {{0, -y, {0, -1}},     {radius, -y, {0, -1}},
                                             {radius, -y, {1, 0}}, {radius, y, {1, 0}},
                                             {radius, y, {0, 1}},  {0, y, {0, 1}}};
    // The profile is left open: its two ends lie on the axis, where a strip between them would
    // have no surface.
    return Lathe(profile, false, startAngle, endAngle, segments, "CylinderSegment");
}

MeshResult RingSegment(float innerRadius, float outerRadius, float height, float startAngle,
                       float endAngle, int segments) {
    if (auto e = Checker("ring segment")
                     .Positive(innerRadius, "inner radius")
                     .Positive(outerRadius, "outer radius")
                     .That(innerRadius < outerRadius,
                           fmt::format("inner radius {} must be below the outer radius {}",
                                       innerRadius, outerRadius))
                     .Positive(height, "height")
                     .Sweep(startAngle, endAngle, segments)
                     .Error())
        return Fail(e);
    const float y = height * 0.5f, ri = innerRadius, ro = outerRadius;
    // Goes round the cross-section: bottom, outer wall, top, inner wall. The inner wall's normals
    // point at the axis, which is outwards from the solid.
    const std::vector<ProfileRow> profile = {{ri, -y, {0, -1}}, {ro, -y, {0, -1}}, {ro, -y, {1, 0}},
                                             {ro, y, {1, 0}},   {ro, y, {0, 1}},   {ri, y, {0, 1}},
                                             {ri, y, {-1, 0}},  {ri, -y, {-1, 0}}};
    return Lathe(profile, true, startAngle, endAngle, segments, "RingSegment");
}

MeshResult Cone(float radius, float height, int segments) {
    if (auto e = Checker("cone")
                     .Positive(radius, "radius")
                     .Positive(height, "height")
                     .Count(segments, 3, "segments")
                     .Error())
        return Fail(e);
    const float y = height * 0.5f;
    // The side runs by (-radius, height) in the profile, so (height, radius) is at right angles to
    // it. A radius of 3 and a height of 4 give (0.8, 0.6).
    const Vec2 slant = glm::normalize(Vec2(height, radius));
    // The tip is a row of its own with one vertex per column, so each keeps the slanted normal for
    // its angle.
    const std::vector<ProfileRow> profile = {
        {0, -y, {0, -1}}, {radius, -y, {0, -1}}, {radius, -y, slant}, {0, y, slant}};
    return Lathe(profile, false, 0, 360, segments, "Cone");
}

MeshResult Pyramid(const Vec3& size) {
    if (auto e = Checker("pyramid").Positive(size, "size").Error()) return Fail(e);
    const Vec3 h = size * 0.5f;
    const Vec3 apex{0, h.y, 0};
    const Vec3 c[4] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}};
    MeshBuilder b;
    // The solid's centroid sits a quarter of the way up; faces point away from it.
    const Vec3 centroid{0, -h.y + size.y * 0.25f, 0};
    b.AddFlatPolygon(std::vector<Vec3>{c[0], c[1], c[2], c[3]}, -vec3::Up);
    for (int k = 0; k < 4; ++k) {
        const Vec3& p = c[k];
        const Vec3& q = c[(k + 1) % 4];
        // The face's middle minus the centroid points out of the solid. With size.y = 4 the base
        // is at -2 and the centroid at -1.
        b.AddFlatPolygon(std::vector<Vec3>{p, q, apex}, (p + q + apex) / 3.0f - centroid);
    }
    return b.Build("Pyramid");
}

MeshResult Capsule(float radius, float height, int segments, int capRings) {
    if (auto e =
            Checker("capsule")
                .Positive(radius, "radius")
                .Positive(height, "height")
                .That(height >= 2 * radius,
                      fmt::format("height {} must be at least twice the radius {}", height, radius))
                .Count(segments, 3, "segments")
                .Count(capRings, 1, "cap rings")
                .Error())
        return Fail(e);
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. It is 0 when the
    // height is just twice the radius, and the caps then meet as a sphere.
    const float shaft = height * 0.5f - radius;
    std::vector<ProfileRow> profile;
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k <= capRings; ++k) {
            // Bottom cap from the pole to the equator, then the top cap from equator to pole.
            const float t = static_cast<float>(k) / capRings;
            // With 2 cap rings the angles are -90, -45, 0 and then 0, 45, 90. The equator thus
            // appears twice, shifted down and up by the shaft, and the strip between those two
            // rows is the straight side.
            const float phi = (half == 0 ? -90 + 90 * t : 90 * t) * kDeg2Rad;
            const Vec2 n{std::cos(phi), std::sin(phi)};
            profile.push_back({radius * n.x, radius * n.y + (half == 0 ? -shaft : shaft), n});
        }
    return Lathe(profile, false, 0, 360, segments, "Capsule");
}

MeshResult Sphere(float radius, int segments, int rings) {
    if (auto e = Checker("sphere")
                     .Positive(radius, "radius")
                     .Count(segments, 3, "segments")
                     .Count(rings, 2, "rings")
                     .Error())
        return Fail(e);
    std::vector<ProfileRow> profile;
    for (int k = 0; k <= rings; ++k) {
        // Rows run from the bottom pole to the top, one more than there are rings: 2 rings give
        // -90, 0 and 90 degrees. The unit vector is both position and normal, so the shading is
        // smooth.
        const float phi = (-90 + 180.0f * k / rings) * kDeg2Rad;
        const Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back({radius * n.x, radius * n.y, n});
    }
    return Lathe(profile, false, 0, 360, segments, "Sphere");
}

MeshResult Plane(const Vec2& size, int cellsX, int cellsZ) {
    if (auto e = Checker("plane")
                     .Positive(size.x, "width")
                     .Positive(size.y, "depth")
                     .Count(cellsX, 1, "cells across x")
                     .Count(cellsZ, 1, "cells across z")
                     .Error())
        return Fail(e);
    MeshBuilder b;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            Vertex v;
            v.uv = {static_cast<float>(i) / cellsX, static_cast<float>(j) / cellsZ};
            // The position follows from the uv, centred on the origin: a width of 4 in 2 cells
            // puts vertices at x = -2, 0 and 2.
            v.position = {(v.uv.x - 0.5f) * size.x, 0, (v.uv.y - 0.5f) * size.y};
            v.normal = vec3::Up;
            b.AddVertex(v);
        }
    // Vertices in one line along x, which is also the index step to the next line in z.
    const auto row = static_cast<uint32_t>(cellsX + 1);
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // The cell's corner with the lowest x and z. With 2 cells across, row is 3, so cell
            // (1, 1) has a = 4 and its other corners are 5, 7 and 8. Neighbouring cells share
            // these vertices.
            const uint32_t a = j * row + i;
            b.AddTriangle(a, a + row, a + row + 1);
            b.AddTriangle(a, a + row + 1, a + 1);
        }
    return b.Build("Plane");
}

MeshResult Quad(const Vec2& size) {
    if (auto e = Checker("quad").Positive(size.x, "width").Positive(size.y, "height").Error())
        return Fail(e);
    const Vec2 h = size * 0.5f;
    MeshBuilder b;
    // Stands upright and faces against forward, so a viewer looking forwards sees its front, with
    // uv (0, 0) at the lower left.
    b.AddFlatPolygon(
        std::vector<Vec3>{{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}},
        -vec3::Forward);
    return b.Build("Quad");
}

}  // namespace engine::meshes
