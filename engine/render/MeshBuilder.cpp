/*
 * Gathers vertices and triangles and hands them over as a Mesh. AddTriangle is the one place where
 * indices are added, so winding and the zero-area test are settled there for polygons too. Build
 * moves the lists out and leaves the builder empty for another shape.
 */
#include "engine/render/MeshBuilder.h"

#include <cassert>
#include <cmath>

namespace engine {

namespace {
// Compared with the squared cross product, (2 * area)^2, so triangles under an area of about 5e-7
// are dropped.
constexpr float kDegenerateArea = 1e-12f;
}

uint32_t MeshBuilder::AddVertex(const Vertex& vertex) {
    _vertices.push_back(vertex);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = _vertices[a].position;
    const Vec3 face = glm::cross(_vertices[b].position - pa, _vertices[c].position - pa);
    if (glm::dot(face, face) < kDegenerateArea) return;
    const Vec3 normals = _vertices[a].normal + _vertices[b].normal + _vertices[c].normal;
    // Swapping two corners negates the cross product, which turns the face towards its normals.
    if (glm::dot(face, normals) < 0) std::swap(b, c);
    _indices.insert(_indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatPolygon(std::span<const Vec3> points, const Vec3& outward) {
    assert(points.size() >= 3);
    // Newell's normal: robust for any planar polygon, whatever order the points come in.
    Vec3 normal{0};
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        const Vec3& q = points[(i + 1) % points.size()];
        normal +=
            Vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    }
    // The sum's length is twice the polygon's area; points on one line give zero and add nothing.
    if (glm::length(normal) < 1e-9f) return;
    normal = glm::normalize(normal);
    if (glm::dot(normal, outward) < 0) normal = -normal;

    // Face axes as a viewer in front of it sees them (left-handed: right = cross(up, forward)).
    Vec3 up = glm::abs(normal.y) > 0.99f ? Vec3(0, 0, normal.y > 0 ? 1.0f : -1.0f) : vec3::Up;
    // Drops the part of up along the normal. A nearly horizontal face starts from z, as the
    // world's up would all but vanish here.
    up = glm::normalize(up - normal * glm::dot(up, normal));
    const Vec3 right = glm::cross(up, -normal);
    Vec2 lo{INFINITY}, hi{-INFINITY};
    for (const Vec3& p : points) {
        const Vec2 st{glm::dot(p, right), glm::dot(p, up)};
        lo = glm::min(lo, st);
        hi = glm::max(hi, st);
    }
    const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));

    const auto first = static_cast<uint32_t>(_vertices.size());
    for (const Vec3& p : points) {
        Vertex v;
        v.position = p;
        v.normal = normal;
        v.uv = (Vec2(glm::dot(p, right), glm::dot(p, up)) - lo) / span;
        _vertices.push_back(v);
    }
    // A fan from the first point: 5 points give 3 triangles. It covers only convex outlines
    // correctly.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) AddTriangle(first, first + i, first + i + 1);
}

std::unique_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto mesh = std::make_unique<Mesh>(std::move(name));
    // Indices come from AddTriangle only, so they are always in range.
    auto ok = mesh->SetGeometry(std::move(_vertices), std::move(_indices));
    assert(ok.Ok());
    (void)ok;
    _vertices.clear();
    _indices.clear();
    return mesh;
}

}  // namespace engine
