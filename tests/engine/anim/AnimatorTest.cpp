// Clips sampled through the animator: interpolation and wrapping, cross-fades between states,
// a disabled animator and a stopped clock; clips and state machines read from files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/Animations.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::BoneCurve;
using engine::CurveProperty;
using engine::Interpolation;
using engine::Keyframe;
using engine::Vec3;

BoneCurve Curve(const char* bone, CurveProperty property, std::vector<Keyframe> keys,
                Interpolation interpolation = Interpolation::Linear) {
    BoneCurve c;
    c.bone = bone;
    c.property = property;
    c.interpolation = interpolation;
    c.keys = std::move(keys);
    return c;
}

TEST(AnimationClipTest, SamplesLinearAndSmoothKeysAndWraps) {
    AnimationClip clip;
    clip.SetLength(2);
    clip.AddCurve(
        Curve("", CurveProperty::Position, {{0, {0, 0, 0}}, {1, {4, 0, 0}}, {2, {4, 2, 0}}}));
    // Smooth eases as 3t² - 2t³ between its two keys. At 0.25 that is 0.1875 - 0.03125 = 0.15625
    // of the way, and 4 times that gives the 0.625 in the table.
    clip.AddCurve(Curve("", CurveProperty::Position, {{0, {0, 0, 0}}, {1, {4, 0, 0}}},
                        Interpolation::Smooth));
    clip.AddCurve(Curve("", CurveProperty::Rotation, {{0, {0, 0, 0}}, {2, {0, 90, 0}}}));
    ASSERT_TRUE(clip.Prepare());
    const BoneCurve& linear = clip.Curves()[0];
    const BoneCurve& smooth = clip.Curves()[1];
    struct Case {
        float time;
        float linearX, linearY, smoothX;
    };
    // Times outside the keys hold the nearest end, so -1 reads as the first key and 3 as the last.
    // At 1.5 the linear curve is half way along its second pair of keys: x stays 4 while y reaches
    // 1.
    const Case cases[] = {
        {-1, 0, 0, 0},         {0, 0, 0, 0}, {0.25f, 1, 0, 0.625f}, {0.5f, 2, 0, 2},
        {0.75f, 3, 0, 3.375f}, {1, 4, 0, 4}, {1.5f, 4, 1, 4},       {3, 4, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(linear.SampleVector(c.time).x, c.linearX, 1e-4f);
        EXPECT_NEAR(linear.SampleVector(c.time).y, c.linearY, 1e-4f);
        EXPECT_NEAR(smooth.SampleVector(c.time).x, c.smoothX, 1e-4f);
    }
    EXPECT_NEAR(engine::EulerAngles(clip.Curves()[2].SampleRotation(1)).y, 45, 0.1f);

    // No wrap was set, so the clip loops: 2.5 on a length of 2 leaves 0.5. Clamp stops at the end
    // instead and gives 2.
    EXPECT_NEAR(clip.LocalTime(2.5f), 0.5f, 1e-5f);
    clip.SetWrap(engine::ClipWrap::Clamp);
    EXPECT_NEAR(clip.LocalTime(2.5f), 2, 1e-5f);
}

TEST(AnimationClipTest, RefusesKeysItCannotPlay) {
    struct Case {
        std::vector<Keyframe> keys;
        const char* pointer;
    };
    // An empty list is reported at the list itself; a time that falls back, 0.5 then 0.2, at the
    // later key. The last pair is in order, yet its key at 3 is refused on a clip whose length was
    // never set.
    const Case cases[] = {
        {{}, "/curves/0/keys"},
        {{{0.5f, {0, 0, 0}}, {0.2f, {0, 0, 0}}}, "/curves/0/keys/1/time"},
        {{{0, {0, 0, 0}}, {3, {0, 0, 0}}}, "/curves/0/keys/1/time"},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        clip.AddCurve(Curve("Arm", CurveProperty::Rotation, c.keys));
        auto ok = clip.Prepare();
        ASSERT_FALSE(ok);
        // rfind from position 0 can match only at the very start, so the message must begin with
        // the pointer, not just contain it.
        EXPECT_EQ(ok.ErrorMessage().rfind(c.pointer, 0), 0u) << ok.ErrorMessage();
    }
}

// A figure with one bone, a machine of two held poses, "Still" (x = 0) and "Moving" (x = 1),
// switched by the bool "Move" with a half-second cross-fade.
class AnimatorTest : public enginetest::WorldFixture {
protected:
    // The clips are prepared before the machine that plays them. The checks are EXPECT because
    // gtest's ASSERT macros return from the function in a way a constructor does not allow.
    AnimatorTest() {
        world.AddModule<engine::Animations>();
        still.SetLength(1);
        still.AddCurve(Curve("Bone", CurveProperty::Position, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}));
        moving.SetLength(1);
        moving.AddCurve(Curve("Bone", CurveProperty::Position, {{0, {1, 0, 0}}, {1, {1, 0, 0}}}));
        // Only this curve changes over time, so the tests can tell a running clip from a halted
        // one while x stays at 1.
        moving.AddCurve(Curve("Bone", CurveProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}));
        EXPECT_TRUE(still.Prepare());
        EXPECT_TRUE(moving.Prepare());
        machine.AddParameter({"Move", engine::ParameterType::Bool});
        machine.AddState({"Still", &still});
        machine.AddState({"Moving", &moving});
        engine::AnimatorTransition go;
        go.from = "Still", go.to = "Moving", go.duration = 0.5f;
        go.conditions.push_back({"Move", engine::ConditionMode::If});
        machine.AddTransition(go);
        // The way back copies the way there, so it keeps the half second and the parameter name;
        // only the two ends and the condition's mode differ.
        engine::AnimatorTransition stop = go;
        stop.from = "Moving", stop.to = "Still",
        stop.conditions[0].mode = engine::ConditionMode::IfNot;
        machine.AddTransition(stop);
        EXPECT_TRUE(machine.Prepare());

        bone.GetTransform().SetLocalPosition({0, 0.5f, 0});
        animator = &figure.AddComponent<Animator>();
        animator->SetController(&machine);
    }
    float X() const { return bone.GetTransform().LocalPosition().x; }

    AnimationClip still, moving;
    AnimatorController machine;
    // Make comes from the base class, so the world is ready here. The figure must be declared
    // before the bone, whose initialiser takes the figure's transform as parent.
    engine::SceneObject& figure = Make("Figure");
    engine::SceneObject& bone = Make("Bone", &figure.GetTransform());
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ASwitchCrossFadesIntoTheOtherClipOverTheDuration) {
    Frames(6);
    EXPECT_EQ(animator->CurrentStateName(), "Still");
    EXPECT_NEAR(X(), 0, 1e-5f);
    // Neither clip has a scale curve, so the scale must be left at 1.
    EXPECT_NEAR(bone.GetTransform().LocalScale().y, 1, 1e-5f);

    animator->SetBool("Move", true);
    EXPECT_TRUE(animator->GetBool("Move"));
    Frames(15);  // a quarter second: half way
    EXPECT_TRUE(animator->InTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Moving");
    EXPECT_NEAR(X(), 0.5f, 0.05f);
    Frames(18);
    EXPECT_FALSE(animator->InTransition());
    EXPECT_NEAR(X(), 1, 1e-5f);

    animator->SetBool("Move", false);
    // A tenth of a second is a fifth of the fade back, so x is near 0.8: it has begun to fall and
    // has not jumped.
    Frames(6);
    EXPECT_GT(X(), 0.5f);
    EXPECT_LT(X(), 1);
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "Still");
    EXPECT_NEAR(X(), 0, 1e-5f);
}

TEST_F(AnimatorTest, ADisabledAnimatorAndAStoppedClockHoldThePose) {
    animator->SetBool("Move", true);
    Frames(36);
    const engine::Quat posed = bone.GetTransform().LocalRotation();

    world.GetTime().SetTimeScale(0);
    Frames(20);
    // For unit quaternions the dot is 1 or -1 when the rotation is the same, as q and -q turn
    // alike, hence the abs.
    EXPECT_GT(std::abs(glm::dot(bone.GetTransform().LocalRotation(), posed)), 1 - 1e-6f);
    world.GetTime().SetTimeScale(1);
    Frames(5);
    EXPECT_LT(std::abs(glm::dot(bone.GetTransform().LocalRotation(), posed)), 1 - 1e-4f);

    const engine::Quat held = bone.GetTransform().LocalRotation();
    animator->SetEnabled(false);
    // Set while disabled, the value must be kept, for it is what starts the fade to Still once the
    // animator is enabled. The 40 frames below would be enough to finish that fade if it ran.
    animator->SetBool("Move", false);
    Frames(40);
    EXPECT_GT(std::abs(glm::dot(bone.GetTransform().LocalRotation(), held)), 1 - 1e-6f);
    EXPECT_NEAR(X(), 1, 1e-5f);
    animator->SetEnabled(true);
    Frames(60);
    EXPECT_NEAR(X(), 0, 1e-5f) << "enabled again, it plays on";
}

// One warning for each call: the write and the read of the unknown Run, and GetFloat on Move,
// which exists but is a Bool. That GetFloat gives 0, which EXPECT_FALSE takes as false.
TEST_F(AnimatorTest, UnknownParametersAreWarnedAboutAndReadAsFalse) {
    std::vector<std::string> warnings;
    world.Log().OnMessage().Add([&](const engine::LogMessage& m) { warnings.push_back(m.text); });
    animator->SetBool("Run", true);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetFloat("Move"));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("'Run'"), std::string::npos);
}

class AnimationFilesTest : public enginetest::WorldFixture {
protected:
    // Members are initialised in declaration order, so folder must stay above assets: its path is
    // read here.
    AnimationFilesTest() : assets(world.AddModule<engine::AssetDatabase>(folder.path)) {
        engine::Animations::RegisterAssets(assets);
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder.path / name).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is written
        // out before a Load reads it.
        std::ofstream(folder.path / name) << text;
    }
    enginetest::TempFolder folder;
    engine::AssetDatabase& assets;
};

TEST_F(AnimationFilesTest, ClipsAndMachinesLoadAndFaultsNameFileAndPointer) {
    Write("anim/Wave.anim.json",
          R"({"length": 1, "wrap": "Loop", "curves": [{"bone": "Arm", "property": "Rotation",
              "interpolation": "Smooth", "keys": [{"time": 0, "value": [0, 0, 0]},
              {"time": 1, "value": [0, 0, 90]}]}]})");
    Write("anim/Late.anim.json",
          R"({"length": 1, "curves": [{"bone": "Arm", "keys": [{"time": 0.5}, {"time": 0.25}]}]})");
    Write("anim/Typo.anim.json", R"({"length": 1, "curves": [{"property": "Spin"}]})");
    // Shares the name anim/Wave with the clip; the type asked of Load decides which of the two
    // files is read. Its transition leaves out "from" and its condition leaves out a mode, and it
    // must still load.
    Write("anim/Wave.animator.json",
          R"({"parameters": [{"name": "Move", "type": "Bool"}],
              "states": [{"name": "Idle", "clip": {"asset": "anim/Wave"}}],
              "transitions": [{"to": "Idle", "conditions": [{"parameter": "Move"}]}]})");
    Write("anim/Lost.animator.json",
          R"({"states": [{"name": "Idle", "clip": {"asset": "anim/Wave"}}],
              "transitions": [{"from": "Idle", "to": "Walk"}]})");

    auto clip = assets.Load<AnimationClip>("anim/Wave");
    ASSERT_TRUE(clip) << clip.ErrorMessage();
    EXPECT_EQ(clip.Value()->Curves()[0].interpolation, Interpolation::Smooth);
    auto machine = assets.Load<AnimatorController>("anim/Wave");
    ASSERT_TRUE(machine) << machine.ErrorMessage();
    // The state's clip must be the very object loaded above, not a second copy read from the same
    // file.
    EXPECT_EQ(machine.Value()->States()[0].clip.Get(), clip.Value().Get());

    struct Fault {
        bool machine;
        const char* name;
        const char* expected;
    };
    const Fault faults[] = {
        {false, "anim/Late", "Late.anim.json: /curves/0/keys/1/time"},
        {false, "anim/Typo", "Typo.anim.json: /curves/0/property"},
        {true, "anim/Lost", "Lost.animator.json: /transitions/0/to"},
    };
    for (const Fault& f : faults) {
        const std::string error = f.machine ? assets.Load<AnimatorController>(f.name).ErrorMessage()
                                            : assets.Load<AnimationClip>(f.name).ErrorMessage();
        EXPECT_NE(error.find(f.expected), std::string::npos) << error;
    }
}

}  // namespace
