/*
 * Gives physics tests a fixed time step, short builders for colliders and bodies, and a fixture
 * with a ready ground. A test describes a body with the builders, hands it to Add, advances with
 * Steps and then reads the world or asks PairOf for a contact. A derived fixture that overrides
 * SetUp has to call this one first, or the ground handle stays empty.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

inline constexpr float kDt = 0.02f;

inline ColliderDesc BoxCollider(const Vec3& half, const Vec3& center = Vec3(0)) {
    ColliderDesc c;
    c.type = ShapeType::Box;
    c.halfExtents = half;
    c.center = center;
    return c;
}

inline ColliderDesc SphereCollider(float radius) {
    ColliderDesc c;
    c.type = ShapeType::Sphere;
    c.radius = radius;
    return c;
}

inline ColliderDesc CapsuleCollider(float radius, float height) {
    ColliderDesc c;
    c.type = ShapeType::Capsule;
    c.radius = radius;
    c.height = height;
    return c;
}

inline ColliderDesc HullCollider(std::vector<Vec3> points) {
    ColliderDesc c;
    c.type = ShapeType::ConvexHull;
    c.points = std::move(points);
    return c;
}

inline PhysicsSettings ZeroGravity() {
    PhysicsSettings s;
    s.gravity = Vec3(0);
    return s;
}

inline BodyDesc BoxBody(const Vec3& position, const Vec3& half, BodyType type, int layer = 0) {
    BodyDesc d;
    d.colliders = {BoxCollider(half)};
    d.position = position;
    d.type = type;
    d.layer = layer;
    return d;
}

// A world with a 20 x 1 x 20 static ground whose top is at y = 0.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsWorld world;
    BodyHandle ground;

    void SetUp() override {
        ground = Add(BoxBody({0, -0.5f, 0}, {10, 0.5f, 10}, BodyType::Static));
    }
    // A refused body fails the test but yields a default handle, as ASSERT macros cannot leave a
    // function that returns a value.
    BodyHandle Add(const BodyDesc& desc) {
        auto body = world.CreateBody(desc);
        EXPECT_TRUE(body.Ok()) << (body.Ok() ? "" : body.ErrorMessage());
        return body.Ok() ? body.Value() : BodyHandle{};
    }
    void Steps(int n) {
        // A failed ASSERT leaves only this function; the calling test goes on.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    }
    // The contact pair of a and b in the last step, or null.
    const ContactPair* PairOf(BodyHandle a, BodyHandle b) const {
        for (const auto& p : world.Contacts())
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
        return nullptr;
    }
};

}  // namespace engine::test
