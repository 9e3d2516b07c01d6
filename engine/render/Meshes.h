#pragma once
#include <memory>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

// Procedural meshes by parameters. Every shape is centred on the origin of its bounding box
// unless said otherwise, y up. Angles are in degrees, measured about +y from +z towards +x (a
// point at angle a and radius r is (r sin a, y, r cos a)). Closed shapes have outward normals;
// round surfaces are smooth, flat faces have hard edges. Bad parameters (they come from scene
// files) give a message naming the shape and the value.
namespace engine::meshes {

using MeshResult = Result<std::unique_ptr<Mesh>>;

MeshResult Box(const Vec3& size);
// A box whose top slopes from full height at its back (-z) down to `frontHeight` at its front
// (+z); 0 makes a right-angled wedge with no front face. For roofs and ramps.
MeshResult Wedge(const Vec3& size, float frontHeight = 0);
// A triangular prism: the triangle's base spans x at the bottom, its apex is at the top centre,
// and it runs along z (a roof ridge).
MeshResult Prism(const Vec3& size);
// A cylinder, or the part of it between two angles (closed by flat ends). `segments` steps span
// the arc.
MeshResult CylinderSegment(float radius, float height, float startAngle = 0, float endAngle = 360,
                           int segments = 24);
// A thick-walled tube, or a part of it, for round towers and arches.
MeshResult RingSegment(float innerRadius, float outerRadius, float height, float startAngle = 0,
                       float endAngle = 360, int segments = 24);
MeshResult Cone(float radius, float height, int segments = 24);
// Square-based pyramid: base size.x by size.z, apex size.y above it.
MeshResult Pyramid(const Vec3& size);
// Along y; `height` is the whole length, caps included (at least 2 * radius).
MeshResult Capsule(float radius, float height, int segments = 24, int capRings = 8);
MeshResult Sphere(float radius, int segments = 24, int rings = 16);
// One-sided ground plane in x-z facing +y, split into cells for lighting and projectors.
MeshResult Plane(const Vec2& size, int cellsX = 1, int cellsZ = 1);
// One-sided quad in x-y facing -z (towards a camera that looks along +z).
MeshResult Quad(const Vec2& size);

}  // namespace engine::meshes
