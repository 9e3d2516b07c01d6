#pragma once
// A world stepped by hand with a fixed delta, for tests of anything that lives in a scene.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace enginetest {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WorldFixture() { world.Log().SetStderrLevel(engine::LogType::Error); }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) world.Step(delta);
    }
    engine::SceneObject& Make(const char* name, engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent);
    }

    engine::World world;
};

}  // namespace enginetest
