#pragma once
// Small furniture scenes in code: a room of "Wall" colliders around the origin and pieces with
// trigger boxes, stepped with a fixed delta.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/interior/Furniture.h"
#include "game/interior/FurnituresController.h"
#include "support/WorldFixture.h"

namespace interiortest {

class FurnitureFixture : public enginetest::WorldFixture {
protected:
    // Walls whose inner faces stand this far from the origin.
    static constexpr float kHalfRoom = 2;

    FurnitureFixture() {
        world.AddModule<engine::Physics>();
        engine::Tweens::Of(world);
    }

    // A static box on a layer.
    engine::SceneObject& Box(const char* name, const char* layer, const engine::Vec3& center,
                             const engine::Vec3& size, engine::Transform* parent = nullptr) {
        engine::SceneObject& o = Make(name, parent);
        o.SetLayer(engine::NameToLayer(layer));
        o.GetTransform().SetPosition(center);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        return o;
    }
    // The four walls, each 0.2 thick, 3 high and 6 long; `skip` leaves one out ("right"...).
    void Room(std::string_view skip = {}) {
        const float c = kHalfRoom + 0.1f;
        if (skip != "forward") Box("WallForward", "Wall", {0, 0, c}, {6, 3, 0.2f});
        if (skip != "right") Box("WallRight", "Wall", {c, 0, 0}, {0.2f, 3, 6});
        if (skip != "back") Box("WallBack", "Wall", {0, 0, -c}, {6, 3, 0.2f});
        if (skip != "left") Box("WallLeft", "Wall", {-c, 0, 0}, {0.2f, 3, 6});
    }
    game::FurnituresController& Controller(const char* name = "Set") {
        return Make(name).AddComponent<game::FurnituresController>();
    }
    // A piece with an overlap box of `size` and a trigger collider of the same size.
    game::Furniture& Piece(game::FurnituresController& set, const char* name,
                           const engine::Vec3& position, const engine::Vec3& size,
                           const char* layer = "Furniture") {
        engine::SceneObject& o = Make(name, &set.GetTransform());
        o.SetLayer(engine::NameToLayer(layer));
        o.GetTransform().SetPosition(position);
        auto& piece = o.AddComponent<game::Furniture>();
        piece.SetSizeOverlap(size);
        if (size != engine::Vec3(0)) {
            auto& box = o.AddComponent<engine::BoxCollider>();
            box.SetSize(size);
            box.SetTrigger(true);
        }
        return piece;
    }
    void Seconds(float seconds, float delta = 0.01f) {
        Frames(static_cast<int>(seconds / delta + 0.5f), delta);
    }
    static bool Shown(const game::Furniture& piece) { return piece.Owner().ActiveInHierarchy(); }
    static float ScaleOf(const game::Furniture& piece) {
        return piece.GetTransform().LocalScale().x;
    }
};

}  // namespace interiortest
