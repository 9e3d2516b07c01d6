#pragma once
// A house of hull blocks: storeys of four walls, each wall one block. For the sleep tests and
// the physics benchmark; no GoogleTest here.
#include <vector>

#include "engine/physics/BodyDesc.h"

namespace engine::test {

struct HullHouse {
    static constexpr float kWallHalf = 0.25f;
    static constexpr float kStorey = 2 * kWallHalf + 0.001f;
    static constexpr int kBlocksPerStorey = 4;

    // A block's hull: the eight corners of a box.
    static std::vector<Vec3> Hull(const Vec3& half) {
        std::vector<Vec3> points;
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                for (float sz : {-1.f, 1.f}) points.push_back(Vec3(sx, sy, sz) * half);
        return points;
    }

    // Block i of the house, counted from the bottom. Long and short walls swap sides every
    // storey, so the corners interlock.
    static BodyDesc Block(int i) {
        const int k = i % kBlocksPerStorey;
        const bool across = (k >= 2) != (i / kBlocksPerStorey % 2 == 1);
        const Vec3 half = k < 2 ? Vec3(1.5f, kWallHalf, 0.2f) : Vec3(1.05f, kWallHalf, 0.2f);
        const float y = kWallHalf + float(i / kBlocksPerStorey) * kStorey;
        const float side = k % 2 == 0 ? 1.3f : -1.3f;
        BodyDesc d;
        ColliderDesc hull;
        hull.type = ShapeType::ConvexHull;
        hull.points = Hull(half);
        d.colliders = {hull};
        d.position = across ? Vec3(side, y, 0) : Vec3(0, y, side);
        d.rotation = across ? AngleAxis(90, vec3::Up) : kIdentity;
        d.mass = 1.5f;
        d.angularDrag = 0.3f;  // as the game's blocks have
        d.friction = 0.6f;
        d.continuous = true;
        return d;
    }

    // The kinematic foundation the house stands on, its top at y = 0.
    static BodyDesc Foundation() {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.colliders = {ColliderDesc{}};
        d.colliders[0].halfExtents = {3, 0.25f, 3};
        d.position = {0, -0.25f, 0};
        d.friction = 0.6f;
        return d;
    }
};

}  // namespace engine::test
