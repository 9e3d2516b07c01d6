/*
 * Builds meshes from the shape factories and proves their geometry by calculation, with no
 * drawing. Closed shapes run through one parameterised test, fed from a table of factories with
 * expected size and volume, which checks edges, winding, normals and texture coordinates. Open
 * shapes are checked for the side they face, and bad parameters and indices for the errors they
 * give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/Meshes.h"

namespace engine {
namespace {

using Factory = std::function<meshes::MeshResult()>;

struct ShapeCase {
    const char* name;
    Factory make;
    // Turns on the check that normals point away from the middle, which the inner wall of a ring
    // would fail.
    bool convex;
    Vec3 size;     // expected bounding box
    float volume;  // expected enclosed volume (of the faceted shape, near enough)
};

// Polygonal disc area of n segments over an arc: what a faceted round shape really encloses.
float FacetedArea(float r, float degrees, int n) {
    // The disc is a fan of n triangles, each of area r * r * sin(step) / 2. For radius 1, 360
    // degrees and 32 segments that gives about 3.121, a little under pi.
    const float step = degrees * kDeg2Rad / n;
    return 0.5f * r * r * std::sin(step) * n;
}

// Factories are stored, not meshes, so each shape is built inside its own test. The volumes come
// from plain formulas: the wedge is half its box, 2 * 1 * 2 / 2 = 2; with a front 0.5 high its
// mean height is 0.75, giving 3; the pyramid is a third of its box, 12 / 3 = 4. The cone is 3
// high, so a third of base times height is just the base area.
const ShapeCase kShapes[] = {
    {"box",
     [] {
         return meshes::Box({1, 2, 3});
     },
     true,
     {1, 2, 3},
     6},
    {"wedge",
     [] {
         return meshes::Wedge({2, 1, 2});
     },
     true,
     {2, 1, 2},
     2},
    {"wedge with front",
     [] {
         return meshes::Wedge({2, 1, 2}, 0.5f);
     },
     true,
     {2, 1, 2},
     3},
    {"prism",
     [] {
         return meshes::Prism({2, 1, 3});
     },
     true,
     {2, 1, 3},
     3},
    {"cylinder",
     [] { return meshes::CylinderSegment(1, 2, 0, 360, 32); },
     true,
     {2, 2, 2},
     FacetedArea(1, 360, 32) * 2},
    {"quarter cylinder",
     [] { return meshes::CylinderSegment(1, 1, 0, 90, 16); },
     true,
     {1, 1, 1},
     FacetedArea(1, 90, 16)},
    {"ring",
     [] { return meshes::RingSegment(1, 2, 1, 0, 360, 32); },
     false,
     {4, 1, 4},
     FacetedArea(2, 360, 32) - FacetedArea(1, 360, 32)},
    {"half ring",
     [] { return meshes::RingSegment(1, 2, 1, -90, 90, 16); },
     false,
     {4, 1, 2},
     FacetedArea(2, 180, 16) - FacetedArea(1, 180, 16)},
    {"cone", [] { return meshes::Cone(1, 3, 32); }, true, {2, 3, 2}, FacetedArea(1, 360, 32)},
    {"pyramid",
     [] {
         return meshes::Pyramid({2, 3, 2});
     },
     true,
     {2, 3, 2},
     4},
    {"capsule",
     [] { return meshes::Capsule(0.5f, 3, 32, 8); },
     true,
     {1, 3, 1},
     kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f},
    {"sphere", [] { return meshes::Sphere(1, 32, 24); }, true, {2, 2, 2}, 4.0f / 3 * kPi},
};

// GoogleTest finds this by argument type and prints the shape's name in place of raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class ClosedShapes : public ::testing::TestWithParam<ShapeCase> {};

// Corners of the same point on different faces are separate vertices; weld them by position.
std::tuple<long, long, long> Weld(const Vec3& p) {
    // Rounds to steps of 0.0001, so tiny differences from sine and cosine do not split a corner in
    // two: 0.5 and 0.500001 both become 5000.
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST_P(ClosedShapes, AreWatertightOutwardAndTheRightSize) {
    const ShapeCase& shape = GetParam();
    auto made = shape.make();
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    const Mesh& mesh = *made.Value();
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    ASSERT_GT(mesh.TriangleCount(), 0u);

    // Every directed edge must meet its reverse exactly once: no holes, no flipped triangles.
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    Vec3 areaNormals{0};
    float volume = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 &a = v[idx[t]].position, &b = v[idx[t + 1]].position,
                   &c = v[idx[t + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);  // outward for a clockwise front
        // Over a closed surface these area vectors cancel out, so their sum is checked against
        // zero below.
        areaNormals += face * 0.5f;
        // Signed volume of the tetrahedron between this triangle and the origin. Parts outside the
        // shape cancel, so the sum is right wherever the origin lies, and it is positive only if
        // the triangles face outward.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        for (int k = 0; k < 3; ++k) {
            // The edge runs from corner k to the next one, and the remainder closes the loop from
            // corner 2 back to 0.
            const uint32_t i = idx[t + k], j = idx[t + (k + 1) % 3];
            ++edges[{Weld(v[i].position), Weld(v[j].position)}];
            EXPECT_GT(glm::dot(face, v[i].normal), 0) << "triangle wound against its normals";
        }
    }
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        ASSERT_EQ(count, 1) << "edge used twice in one direction";
        ASSERT_TRUE(reverse != edges.end() && reverse->second == 1) << "open edge";
    }
    EXPECT_NEAR(glm::length(areaNormals), 0, 1e-3f);
    // The two percent leaves room for the capsule and the sphere, whose expected volumes are those
    // of the smooth shapes and slightly more than the facets enclose.
    EXPECT_NEAR(volume, shape.volume, shape.volume * 0.02f);

    Vec3 centroid{0};
    // The mean of the vertices is not the exact centre of mass, but it lies inside a convex shape,
    // which is enough to tell outward from inward.
    for (const Vertex& vertex : v) centroid += vertex.position;
    centroid /= static_cast<float>(v.size());
    for (const Vertex& vertex : v) {
        EXPECT_NEAR(glm::length(vertex.normal), 1, 1e-4f);
        EXPECT_TRUE(vertex.uv.x >= -1e-5f && vertex.uv.x <= 1 + 1e-5f && vertex.uv.y >= -1e-5f &&
                    vertex.uv.y <= 1 + 1e-5f);
        if (shape.convex) {
            EXPECT_GE(glm::dot(vertex.normal, vertex.position - centroid), -1e-4f);
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(mesh.GetBounds().Size()[axis], shape.size[axis], 1e-3f) << "axis " << axis;
}

// GoogleTest allows only letters, digits and underscores in these names, so "wedge with front"
// becomes "wedge_with_front". The results must stay distinct.
INSTANTIATE_TEST_SUITE_P(Meshes, ClosedShapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(OpenShapes, FaceTheirDocumentedSide) {
    struct Case {
        meshes::MeshResult mesh;
        Vec3 front;
        size_t triangles;
    };
    // A plane of 4 by 2 cells has two triangles per cell, 4 * 2 * 2 = 16.
    Case cases[] = {{meshes::Plane({4, 2}, 4, 2), vec3::Up, 16},
                    {meshes::Quad({1, 2}), -vec3::Forward, 2}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.mesh.Ok()) << c.mesh.ErrorMessage();
        const Mesh& mesh = *c.mesh.Value();
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                         v[idx[t + 2]].position - v[idx[t]].position);
            // Both vectors have length 1, so the product is the cosine of the angle between them;
            // above 0.999 allows about 2.5 degrees.
            EXPECT_GT(glm::dot(glm::normalize(face), c.front), 0.999f);
        }
    }
}

TEST(MeshParameters, BadValuesAreRefusedWithTheShapeAndValue) {
    struct Case {
        meshes::MeshResult result;
        const char* mentions;
    };
    // The NaN row matters because NaN compares false with any number: a check for sizes below or
    // equal to zero would let it through. The capsule of height 1 fails because its two round ends
    // alone need 2.
    Case cases[] = {
        {meshes::Box({1, -2, 1}), "box: size"},
        {meshes::Box({1, NAN, 1}), "box: size"},
        {meshes::Wedge({1, 1, 1}, 1.5f), "wedge: front height 1.5"},
        {meshes::CylinderSegment(1, 1, 90, 45), "cylinder segment: the arc from 90 to 45"},
        {meshes::CylinderSegment(1, 1, 0, 360, 2), "at least 3 segments"},
        {meshes::RingSegment(2, 1, 1), "inner radius 2 must be below the outer radius 1"},
        {meshes::Capsule(1, 1), "height 1 must be at least twice the radius 1"},
        {meshes::Sphere(1, 3, 1), "sphere: rings must be 2..1024, got 1"},
        {meshes::Plane({1, 1}, 0, 1), "plane: cells across x"},
        {meshes::Quad({0, 1}), "quad: width must be a positive number, got 0"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.result.Ok()) << c.mentions;
        EXPECT_NE(c.result.ErrorMessage().find(c.mentions), std::string::npos)
            << c.result.ErrorMessage();
    }
}

TEST(MeshGeometry, RejectsIndicesThatWouldReadPastTheVertices) {
    Mesh mesh("tri");
    ASSERT_TRUE(mesh.SetGeometry({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 2}).Ok());
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range. The message gives
    // the index and its place in the list.
    auto bad = mesh.SetGeometry({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 3});
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorMessage().find("mesh 'tri': index 3 at 2"), std::string::npos);
    EXPECT_EQ(mesh.TriangleCount(), 1u);  // the old geometry stays
    // Two indices do not make a triangle, even though both point at an existing vertex.
    EXPECT_FALSE(mesh.SetGeometry({Vertex{}}, {0, 0}).Ok());
    // Vertices and indices are those of the accepted call above, so the refusal is due to the
    // third argument.
    EXPECT_FALSE(mesh.SetGeometry({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 2}, {{3, 3}}).Ok());
}

}  // namespace
}  // namespace engine
