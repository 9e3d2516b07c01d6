// What a block shows while it is aimed and thrown: hit-point marks cast straight down, landing
// zones fading in and out, the turn back to level while it falls, the dust of its first contact,
// and the bodies it holds still once it is set.
#include <gtest/gtest.h>

#include <memory>

#include "CoreFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using coretest::CoreFixture;
using coretest::FieldOf;
using engine::Ref;
using engine::Vec3;

class AimingVisuals : public CoreFixture {
protected:
    static constexpr float kScaleX = 2;

    // A level whose first block carries a mark, a visual, a zone, a dust burst, and holds a
    // stand still once it is set; then play, with that block on the crane.
    void Begin() {
        BuildRig();
        game::Level& level = MakeLevelTemplate("Level", {1});
        engine::Transform* blockTransform = level.GetTransform().Find("Struct0/Block0.0");
        ASSERT_NE(blockTransform, nullptr);
        engine::SceneObject& blockObject = blockTransform->Owner();
        blockTransform->SetLocalScale({kScaleX, 1, 1});
        auto& model = *blockObject.GetComponent<game::BuildBlock>();

        auto& mark = store.CreateObject("Mark", blockTransform).AddComponent<engine::Projector>();
        mark.SetOrthographicSize(0.75f);
        mark.Owner().SetActive(false);
        engine::SceneObject& visual = store.CreateObject("Visual", blockTransform);
        auto& zone =
            store.CreateObject("Zone", blockTransform).AddComponent<engine::SpriteRenderer>();
        zone.SetSharedMaterial(&zoneMaterial);
        auto& dust =
            store.CreateObject("Dust", blockTransform).AddComponent<engine::ParticleSystem>();
        engine::SceneObject& stand = store.CreateObject("Stand", &level.GetTransform());
        stand.GetTransform().SetPosition({10, 0, 0});
        auto& standBody = stand.AddComponent<engine::Rigidbody>();
        stand.AddComponent<engine::BoxCollider>();

        FieldOf<std::vector<Ref<engine::Projector>>>(model, "_hitPointProjectors") = {&mark};
        FieldOf<std::vector<Ref<engine::SceneObject>>>(model, "_visualForProjector") = {&visual};
        FieldOf<std::vector<Ref<engine::SpriteRenderer>>>(model, "_zones") = {&zone};
        FieldOf<Ref<engine::ParticleSystem>>(model, "_firstCollisionParticle") = &dust;
        FieldOf<std::vector<Ref<engine::Rigidbody>>>(model, "_makeStaticAfterSet") = {&standBody};
        FieldOf<bool>(model, "_isNeedZAlign") = true;

        UseLevels({&level});
        Start();
        Play();
        block = BlockOnHead();
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->Owner().Name(), "Block0.0");
        engine::Transform& b = block->GetTransform();
        mark_ = b.Find("Mark")->Owner().GetComponent<engine::Projector>();
        visual_ = &b.Find("Visual")->Owner();
        zone_ = b.Find("Zone")->Owner().GetComponent<engine::SpriteRenderer>();
        dust_ = b.Find("Dust")->Owner().GetComponent<engine::ParticleSystem>();
        stand_ =
            CurrentLevel()->GetTransform().Find("Stand")->Owner().GetComponent<engine::Rigidbody>();
    }
    // Releases the block above its target with this tilt, as the crane does.
    void Throw(const Vec3& eulerDegrees) {
        block->GetTransform().SetParent(&CurrentLevel()->GetTransform(), true);
        Vec3 target;
        ASSERT_TRUE(block->TargetPoint(target));
        block->GetTransform().SetPositionAndRotation(target + Vec3(0, 3, 0),
                                                     engine::Euler(eulerDegrees));
        block->ThrowBlock();
    }
    float ZoneAlpha() { return zone_->GetMaterial()->GetMainColor().a; }

    engine::Material zoneMaterial{engine::ShaderKind::Unlit, "Zone"};
    game::BuildBlock* block = nullptr;
    engine::Projector* mark_ = nullptr;
    engine::SceneObject* visual_ = nullptr;
    engine::SpriteRenderer* zone_ = nullptr;
    engine::ParticleSystem* dust_ = nullptr;
    engine::Rigidbody* stand_ = nullptr;
};

TEST_F(AimingVisuals, MarksShineDownFromTheHangingBlockAndZonesFadeIn) {
    Begin();
    // Set up when the block came to life: shining as far as play says, sized by the block.
    EXPECT_TRUE(mark_->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(mark_->FarClipPlane(), controller->ProjectorsFar());
    EXPECT_NEAR(mark_->OrthographicSize(), 0.75f * kScaleX, 1e-5f);
    EXPECT_EQ(visual_->Layer(), engine::NameToLayer("IgnoreProjector"));
    EXPECT_NE(mark_->IgnoreLayers() & (1u << engine::NameToLayer("IgnoreProjector")), 0u);

    // However the block tilts, the mark points straight down.
    block->GetTransform().SetLocalRotation(engine::Euler(15, 30, 20));
    block->OnTick();
    const Vec3 forward = mark_->GetTransform().Forward();
    EXPECT_NEAR(forward.y, -1, 1e-4f);

    // The zone the crane showed fades in from transparent red over 0.3 s.
    EXPECT_TRUE(zone_->Owner().ActiveSelf());
    Frames(7);
    EXPECT_GT(ZoneAlpha(), 0.2f);
    EXPECT_LT(ZoneAlpha(), 0.8f);
    Frames(20);
    EXPECT_NEAR(ZoneAlpha(), 1, 1e-5f);
}

TEST_F(AimingVisuals, AThrowFadesTheMarksHidesTheZonesAndLevelsTheBlockAsItFalls) {
    Begin();
    Frames(20);
    Throw({0, 0, 20});
    EXPECT_FALSE(zone_->Owner().ActiveSelf());
    Frames(6);  // 0.1 s of the marks' 0.2 s fade
    EXPECT_TRUE(mark_->Owner().ActiveSelf());
    EXPECT_GT(mark_->FarClipPlane(), 0.0f);
    EXPECT_LT(mark_->FarClipPlane(), controller->ProjectorsFar());
    Frames(14);
    EXPECT_FALSE(mark_->Owner().ActiveSelf());
    EXPECT_EQ(visual_->Layer(), 0) << "the visual is back on its own layer";

    // Twenty frames of falling at six times the frame's share: about 2 degrees of the 20 left.
    ASSERT_TRUE(block->IsFreeFalling());
    const Vec3 angles = block->GetTransform().LocalEulerAngles();
    EXPECT_LT(engine::DeltaAngle(0, angles.z), 5.0f);
    EXPECT_GT(engine::DeltaAngle(0, angles.z), 0.0f);
    EXPECT_NEAR(engine::DeltaAngle(0, angles.x), 0, 1e-3f);
}

TEST_F(AimingVisuals, TheFirstContactRaisesDustAndASetBlockHoldsItsBodiesStill) {
    Begin();
    EXPECT_FALSE(dust_->IsAlive());
    Throw({0, 0, 0});
    EXPECT_FALSE(dust_->IsAlive());
    EXPECT_FALSE(stand_->IsKinematic());
    block->OnContactBegin({});
    EXPECT_TRUE(dust_->IsAlive());
    EXPECT_TRUE(stand_->IsKinematic());
}

TEST_F(AimingVisuals, OutsidePlayASetBlockLeavesItsBodiesAlone) {
    Begin();
    Throw({0, 0, 0});
    game->SetCurrentGameState(game::Enums::GameStateType::Lose);
    block->HitedBlock();
    EXPECT_FALSE(stand_->IsKinematic());
}

}  // namespace
