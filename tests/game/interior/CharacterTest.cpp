// Characters in code-built rooms: standing or walking, facing, and the collapse check that turns
// them into ragdolls only once the level is lost.
#include <gtest/gtest.h>

#include "FurnitureFixture.h"
#include "engine/anim/Animations.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameManager.h"
#include "game/interior/CharacterChances.h"
#include "game/interior/CharacterFurniture.h"

namespace {

using engine::Rigidbody;
using engine::Vec3;
using game::CharacterFurniture;

class CharacterTest : public interiortest::FurnitureFixture {
protected:
    CharacterTest() {
        world.AddModule<engine::Animations>();
        still.SetLength(1);
        EXPECT_TRUE(still.Prepare());
        machine.AddParameter({"Move", engine::ParameterType::Bool});
        machine.AddState({"Idle", &still});
        machine.AddState({"Walk", &still});
        engine::AnimatorTransition walk;
        walk.from = "Idle", walk.to = "Walk";
        walk.conditions.push_back({"Move", engine::ConditionMode::If});
        machine.AddTransition(walk);
        EXPECT_TRUE(machine.Prepare());
        // The game manager only for its state: no level, no pages.
        world.Log().SetStderrLevel(engine::LogType::Exception);
        auto& root = Make("Game");
        game = &root.AddComponent<game::GameManager>();
        Frames(1);
    }

    // A person with an overlap box, an own kinematic-able body and, unless `limbs` is false, two
    // limbs with bodies and colliders on the "Character" layer.
    CharacterFurniture& Person(const Vec3& position, bool limbs = true, int paths = 0) {
        auto& o = Make("Person", &set->GetTransform());
        o.SetLayer(engine::NameToLayer("Character"));
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetRotation(engine::Euler(0, 90, 0));  // facing +x in the template
        auto& person = o.AddComponent<CharacterFurniture>();
        person.SetSizeOverlap({0.3f, 0.6f, 0.3f});
        person.SetOffsetOverlap({0, 0.3f, 0});
        // Kinematic in the template too: growing in gives a piece's body back its first state.
        auto& own = o.AddComponent<Rigidbody>();
        own.SetKinematic(true);
        person.SetOwnBody(&own);
        auto& animator = o.AddComponent<engine::Animator>();
        animator.SetController(&machine);
        person.SetAnimator(&animator);
        if (limbs) {
            for (float x : {-0.05f, 0.05f}) {
                auto& limb = Make("Leg", &o.GetTransform());
                limb.SetLayer(engine::NameToLayer("Character"));
                limb.GetTransform().SetLocalPosition({x, 0.15f, 0});
                limb.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
                limb.AddComponent<Rigidbody>().SetKinematic(true);
            }
        }
        std::vector<engine::Transform*> candidates;
        for (int p = 0; p < paths; ++p) {
            // Back and forth along x, a metre apart.
            auto& path = Make("Path", &set->GetTransform());
            for (float x : {-0.5f, 0.5f}) {
                auto& point = Make("Point", &path.GetTransform());
                point.GetTransform().SetPosition(position + Vec3(x, 0, 0.1f * p));
            }
            candidates.push_back(&path.GetTransform());
        }
        person.SetPaths(candidates);
        person.SetSpeed(2);
        return person;
    }
    // Shown until one walks (6 in 10 do).
    CharacterFurniture& Walker() {
        while (true) {
            CharacterFurniture& person = Person({0, 0, 0}, true, 1);
            person.SetActiveObject(true, 0);
            if (person.IsMoving()) return person;
            world.DestroyImmediate(&person.Owner());
        }
    }
    // A falling block of the house (tag "BuildBlock") at a place.
    engine::SceneObject& Block(const Vec3& position) {
        auto& o = Box("Block", "Default", position, {0.3f, 0.3f, 0.3f});
        o.SetTag("BuildBlock");
        return o;
    }
    void Lose() { game->SetCurrentGameState(game::Enums::GameStateType::Lose); }

    engine::AnimationClip still;
    engine::AnimatorController machine;
    game::GameManager* game = nullptr;
    game::FurnituresController* set = &Controller();
};

TEST_F(CharacterTest, WithoutPathsItAlwaysStandsFacingWorldForward) {
    for (int i = 0; i < 20; ++i) {
        CharacterFurniture& person = Person({0, 0, 0}, true, 0);
        person.SetActiveObject(true, 0);
        Frames(2);
        EXPECT_FALSE(person.IsMoving());
        EXPECT_NEAR(engine::Angle(person.GetTransform().Forward(), {0, 0, 1}), 0, 0.01f);
        world.DestroyImmediate(&person.Owner());
    }
}

TEST_F(CharacterTest, FourInTenStandAndTheOthersWalkFacingTheirWay) {
    world.Module<game::CharacterChances>().Random().Seed(18);
    int standing = 0;
    for (int i = 0; i < 200; ++i) {
        CharacterFurniture& person = Person({0, 0, 0}, false, 2);
        person.SetActiveObject(true, 0);
        if (!person.IsMoving()) ++standing;
        world.DestroyImmediate(&person.Owner());
    }
    EXPECT_NEAR(standing, 80, 25) << "of 200";

    // A walker: it goes back and forth on x for ever, looking where it goes.
    CharacterFurniture* walker = &Walker();
    engine::Transform& t = walker->GetTransform();
    int turns = 0, lastWay = 0;
    float previousX = t.Position().x;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        const float step = t.Position().x - previousX;
        previousX = t.Position().x;
        if (std::abs(step) < 1e-3f) continue;  // about to turn
        const Vec3 way = step > 0 ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
        ASSERT_LT(engine::Angle(t.Forward(), way), 0.5f) << "frame " << frame;
        const int wayNow = step > 0 ? 1 : -1;
        if (lastWay != 0 && wayNow != lastWay) ++turns;
        lastWay = wayNow;
    }
    EXPECT_GE(turns, 4) << "five passes of two seconds in ten";
    EXPECT_GE(t.Position().x, -0.51f);
    EXPECT_LE(t.Position().x, 0.51f);
    const auto* animator = walker->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetBool("Move"));
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
}

TEST_F(CharacterTest, OnlyInTheLoseStateDoesATouchingBlockMakeARagdollAndOnlyOnce) {
    CharacterFurniture* walker = &Walker();
    Frames(30);
    const auto* own = walker->GetComponent<Rigidbody>();
    const auto& limbs = walker->Ragdoll();
    ASSERT_EQ(limbs.size(), 2u);
    for (const auto& limb : limbs) EXPECT_TRUE(limb->IsKinematic() && !limb->DetectCollisions());
    EXPECT_TRUE(own->IsKinematic() && own->DetectCollisions());

    // Play goes on: a block through the person changes nothing.
    engine::SceneObject& block = Block(walker->GetTransform().Position() + Vec3(0, 0.3f, 0));
    const float x = walker->GetTransform().Position().x;
    Frames(5);
    EXPECT_NE(walker->GetTransform().Position().x, x) << "still walking";
    EXPECT_FALSE(walker->IsRagdoll());
    EXPECT_TRUE(walker->GetComponent<engine::Animator>()->Enabled());
    world.DestroyImmediate(&block);

    Lose();
    Frames(5);
    EXPECT_FALSE(walker->IsRagdoll()) << "nothing touches it yet";
    Block(walker->GetTransform().Position() + Vec3(0, 0.3f, 0));
    Frames(1);
    EXPECT_TRUE(walker->IsRagdoll());
    EXPECT_FALSE(walker->GetComponent<engine::Animator>()->Enabled());
    for (const auto& limb : limbs) EXPECT_TRUE(!limb->IsKinematic() && limb->DetectCollisions());
    EXPECT_TRUE(!own->DetectCollisions() && own->IsKinematic());
    const Vec3 stopped = walker->GetTransform().Position();
    // Once only: a limb made kinematic by hand stays so, though the block still touches.
    limbs[0]->SetKinematic(true);
    Frames(20);
    EXPECT_EQ(walker->GetTransform().Position(), stopped) << "the walk stopped at the touch";
    EXPECT_TRUE(limbs[0]->IsKinematic());
}

TEST_F(CharacterTest, WithoutLimbBodiesItsOwnBodyKeepsItsSettings) {
    CharacterFurniture& person = Person({0, 0, 0}, false, 0);
    auto* own = person.GetComponent<Rigidbody>();
    person.SetActiveObject(true, 0);
    Frames(40);  // grown in: the body is back to how it was
    own->SetKinematic(false);
    own->SetDetectCollisions(true);
    for (bool active : {true, false, true}) {
        person.SetActiveRagdoll(active);
        EXPECT_FALSE(own->IsKinematic());
        EXPECT_TRUE(own->DetectCollisions());
    }
    EXPECT_TRUE(person.Ragdoll().empty());
}

}  // namespace
