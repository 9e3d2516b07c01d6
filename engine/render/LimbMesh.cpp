/*
 * Builds one mesh out of many simple shapes by generating each part, placing it in its bone's
 * space and appending it to shared vertex and index lists. One bad part fails the whole mesh, and
 * the error gives that part's position in the list.
 */
#include "engine/render/LimbMesh.h"

#include <fmt/format.h>

namespace engine {

void LimbPart::Reflect(FieldVisitor& v) {
    Field(v, "shape", shape);
    Field(v, "size", size);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "position", position);
    Field(v, "rotation", rotation);
    Field(v, "uv", uv);
    Field(v, "bone", bone);
}

namespace meshes {

MeshResult Limbs(const std::vector<LimbPart>& parts) {
    if (parts.empty()) return MeshResult::Fail("limbs: no parts");
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < parts.size(); ++i) {
        const LimbPart& part = parts[i];
        if (part.bone < 0)
            return MeshResult::Fail(fmt::format("limbs: part {} names bone {}", i, part.bone));
        MeshResult piece = part.shape == LimbPartShape::Box ? Box(part.size)
                           : part.shape == LimbPartShape::Capsule
                               ? Capsule(part.radius, part.height, 12, 4)
                               : Sphere(part.radius, 12, 8);
        if (!piece)
            return MeshResult::Fail(fmt::format("limbs: part {}: {}", i, piece.ErrorMessage()));
        const Quat turn = Euler(part.rotation);
        // A piece's indices count from its own first vertex, so they are shifted by the vertices
        // already stored: after a piece of 24 vertices, index 5 of the next becomes 29. This must
        // be read before the piece's vertices are appended.
        const uint32_t first = uint32_t(vertices.size());
        for (Vertex v : piece.Value()->Vertices()) {
            // The shape turns about its own origin and is moved afterwards; the other order would
            // swing the offset round too. Normals are directions, so they are only turned.
            v.position = part.position + turn * v.position;
            v.normal = turn * v.normal;
            v.uv = part.uv;
            v.bone = float(part.bone);
            vertices.push_back(v);
        }
        for (uint32_t index : piece.Value()->Indices()) indices.push_back(first + index);
    }
    auto mesh = std::make_unique<Mesh>("limbs");
    if (auto ok = mesh->SetGeometry(std::move(vertices), std::move(indices)); !ok)
        return MeshResult::Fail("limbs: " + ok.ErrorMessage());
    return mesh;
}

}  // namespace meshes
}  // namespace engine
