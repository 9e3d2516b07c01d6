/*
 * Builds convex hulls from point lists with Bullet's hull computer and caches them by points and
 * scale. Get hashes the input, confirms a match by full comparison, and computes a hull only on a
 * miss. A computed hull carries its volume, centroid and collision margin, and its points are
 * stored relative to the centroid.
 */
#include "engine/physics/internal/ConvexHull.h"

#include <LinearMath/btConvexHullComputer.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "engine/physics/internal/ValueChecks.h"

namespace engine {
namespace {

constexpr float kDefaultMargin = 0.04f;
// A flat hull (a plane mesh) gets this much thickness on each side.
constexpr float kFlatHullMargin = 0.01f;

// Volume and centroid of a closed hull, from a fan of tetrahedra per face.
void MeasureHull(const btConvexHullComputer& hull, ConvexHull& out) {
    // Any fixed reference point works: the tetrahedra carry signed volumes, so what lies outside
    // the hull cancels out. Taking a hull vertex makes the faces that touch it add nothing.
    const btVector3 ref = hull.vertices[0];
    btScalar volume = 0;
    btVector3 moment(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const auto* start = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[start->getSourceVertex()];
        for (const auto* e = start->getNextEdgeOfFace(); e != start; e = e->getNextEdgeOfFace()) {
            // The edge that closes the face would give a triangle with c equal to a, which has no
            // area.
            if (e->getTargetVertex() == start->getSourceVertex()) break;
            const btVector3 b = hull.vertices[e->getSourceVertex()];
            const btVector3 c = hull.vertices[e->getTargetVertex()];
            // A sixth of the triple product is the tetrahedron's volume; edges of length 1 along
            // the three axes give 1/6. Its centroid is the mean of its four corners, weighted by
            // that volume in the moment.
            const btScalar v = (a - ref).dot((b - ref).cross(c - ref)) / 6;
            volume += v;
            moment += v * (ref + a + b + c) / 4;
        }
    }
    // The sign depends only on the winding of the faces. The centroid divides by the signed sum,
    // so the sign cancels there.
    out.volume = std::abs(volume);
    if (out.volume > 1e-9f) out.centroid = moment / volume;
}

// The exact bits: equal points must give equal keys, and -0 is no concern for a cache.
size_t HashOf(const std::vector<Vec3>& points, const Vec3& scale) {
    uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a also where size_t is 32 bits
    // Copies x, y and z as 12 bytes in one go, which needs them to lie next to each other in Vec3.
    auto mix = [&hash](const Vec3& v) {
        uint32_t bits[3];
        std::memcpy(bits, &v.x, sizeof bits);
        for (uint32_t b : bits) hash = (hash ^ b) * 1099511628211ull;
    };
    mix(scale);
    for (const Vec3& p : points) mix(p);
    return static_cast<size_t>(hash);
}

Result<ConvexHull> ComputeConvexHull(const std::vector<Vec3>& points, const Vec3& scale) {
    if (points.size() < 3)
        return Result<ConvexHull>::Fail(
            fmt::format("a convex hull needs at least 3 points, got {}", points.size()));
    std::vector<Vec3> scaled(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (!IsFinite(points[i]))
            return Result<ConvexHull>::Fail(fmt::format("point {} is not finite", i));
        scaled[i] = points[i] * scale;
    }
    btConvexHullComputer computer;
    // The first pass shrinks nothing, so the volume and centroid are those of the hull the points
    // describe.
    computer.compute(&scaled[0].x, sizeof(Vec3), int(scaled.size()), 0, 0);
    ConvexHull hull;
    hull.margin = kFlatHullMargin;
    if (computer.vertices.size() >= 4) MeasureHull(computer, hull);
    // The second pass replaces the vertices with shrunken ones. Bullet caps the shrink at a
    // quarter of the distance from the centre to the nearest face and returns the amount used: a
    // distance of 0.1 gives a margin of 0.025 instead of 0.04.
    if (hull.volume > 1e-9f) {
        // Bullet adds the margin around a hull; shrink the faces by it so the surface stays
        // where the points say.
        hull.margin = float(computer.compute(&scaled[0].x, sizeof(Vec3), int(scaled.size()),
                                             kDefaultMargin, 0.25f));
    } else if (computer.vertices.size() < 3) {
        return Result<ConvexHull>::Fail("a convex hull's points must not all lie on one line");
    } else {
        // Without volume there is nothing to weigh by, so the mean of the corners stands in for
        // the centroid.
        btVector3 sum(0, 0, 0);
        for (int i = 0; i < computer.vertices.size(); ++i) sum += computer.vertices[i];
        hull.centroid = sum / btScalar(computer.vertices.size());
    }
    hull.points.reserve(size_t(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.points.push_back(computer.vertices[i] - hull.centroid);
    return hull;
}

}  // namespace

Result<const ConvexHull*> ConvexHullCache::Get(const std::vector<Vec3>& points, const Vec3& scale) {
    const size_t hash = HashOf(points, scale);
    auto [first, last] = _hulls.equal_range(hash);
    // Different inputs can share a hash, so the stored scale and points decide.
    for (auto it = first; it != last; ++it)
        if (it->second.scale == scale && it->second.points == points) return &it->second.hull;
    auto hull = ComputeConvexHull(points, scale);
    if (!hull) return Result<const ConvexHull*>::Fail(hull.ErrorMessage());
    // A full cache is emptied whole, which ends the life of pointers returned earlier. Failures
    // are not stored, so bad input is computed again on each call.
    if (_hulls.size() >= kMaxHulls) _hulls.clear();
    auto it = _hulls.emplace(hash, Entry{points, scale, std::move(hull.Value())});
    return &it->second.hull;
}

}  // namespace engine
