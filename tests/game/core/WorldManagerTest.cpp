// The world manager: which template a level number plays, one level at a time, the debug level
// and the furniture catalogue.
#include <gtest/gtest.h>

#include <map>

#include "CoreFixture.h"
#include "game/interior/FurnitureData.h"
#include "game/interior/FurnituresController.h"

namespace {

using coretest::CoreFixture;
using coretest::FieldOf;
using game::WorldManager;
using T = game::Enums::BuildStructType;

// Checks how a level number becomes a live level. TemplateIndexFor picks the template, and
// GenerateLevel builds it and destroys the level before it, except when the same number is asked
// for again within one frame. A debug level overrides the choice. The fixture names its ten
// templates Level0 to Level9, so the name of the built level tells which one was played. The last
// test covers the random choice of furniture by structure type.
TEST(LevelCycle, LevelNumbersCycleThroughTheTemplatesInOrder) {
    // Numbers wrap both ways: 23 of 10 gives 3, and -1 gives 9, where a plain C++ remainder would
    // give -1. With no templates there is nothing to divide by, and the answer is -1.
    struct Case {
        int level, templates, expected;
    } cases[] = {{0, 10, 0},  {9, 10, 9}, {10, 10, 0}, {23, 10, 3},
                 {-1, 10, 9}, {7, 1, 0},  {5, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(WorldManager::TemplateIndexFor(c.level, c.templates), c.expected)
            << c.level << " of " << c.templates;
}

class Worlds : public CoreFixture {
protected:
    void SetUp() override {
        BuildRig();
        std::vector<game::Level*> templates;
        for (int i = 0; i < 10; ++i)
            templates.push_back(&MakeLevelTemplate("Level" + std::to_string(i), {1}));
        UseLevels(templates);
        game->Owner().SetActive(true);  // the world manager's rating data is made on creation
    }
};

TEST_F(Worlds, LevelTwentyThreeOfTenTemplatesPlaysTheFourthAndReplacesTheOld) {
    // Held as a reference that empties on destruction, so the test can see the old level go
    // without waiting for a frame.
    engine::Ref<game::Level> first = worldManager->GenerateLevel(0);
    ASSERT_TRUE(first);
    game::Level* level = worldManager->GenerateLevel(23);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(first) << "destroyed within the call";
    EXPECT_EQ(level->Owner().Name(), "Level3");
    EXPECT_EQ(worldManager->CurrentLevel(), level);
    EXPECT_FLOAT_EQ(level->RateInfo().goodBuildRate, 0.5f);
    EXPECT_FLOAT_EQ(level->RateInfo().perfectBuildRate, 0.2f);
}

// A Continue asks for the next level twice in its frame: it is built once.
TEST_F(Worlds, AskedAgainInItsFrameALevelIsKeptAndInALaterFrameBuiltAfresh) {
    engine::Ref<game::Level> first = worldManager->GenerateLevel(4);
    ASSERT_TRUE(first);
    EXPECT_EQ(worldManager->GenerateLevel(4), first.Get());
    EXPECT_EQ(worldManager->CurrentLevel(), first.Get());
    // Still the same frame: the level is kept only for a repeated number, so asking for 5 replaces
    // it at once.
    engine::Ref<game::Level> other = worldManager->GenerateLevel(5);
    EXPECT_FALSE(first) << "another number replaces it";
    // Level 4 was already built in this frame, but it is no longer the current one, so it is built
    // again and 5 is destroyed.
    EXPECT_EQ(worldManager->GenerateLevel(4)->Owner().Name(), "Level4");
    EXPECT_FALSE(other);
    engine::Ref<game::Level> kept = worldManager->CurrentLevel();
    // One frame is all that separates this request from the previous one for the same number.
    Frames(1);
    EXPECT_NE(worldManager->GenerateLevel(4), nullptr);
    EXPECT_FALSE(kept) << "a reload in a later frame builds the level afresh";
}

TEST_F(Worlds, DebugLevelPlaysForEveryNumber) {
    worldManager->SetDebugLevel(&MakeLevelTemplate("Debug", {1}));
    // Without the debug level these numbers would play templates 0, 5 and 2.
    for (int number : {0, 5, 42})
        EXPECT_EQ(worldManager->GenerateLevel(number)->Owner().Name(), "Debug");
}

TEST_F(Worlds, NoTemplatesIsAnErrorAndNoLevel) {
    UseLevels({});
    // Cleared after the list is emptied, so what is found below was reported by GenerateLevel.
    problems.clear();
    EXPECT_EQ(worldManager->GenerateLevel(2), nullptr);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("level 2"), std::string::npos) << problems.back();
}

TEST_F(Worlds, FurnitureComesFromTheFirstEntryOfTheTypeUniformly) {
    auto set = [this](const char* name) {
        return engine::Ref<game::FurnituresController>(
            &store.CreateObject(name).AddComponent<game::FurnituresController>());
    };
    // This is the manager's own list, taken by reference, so the entries written here are the ones
    // it draws from.
    auto& datas = worldManager->FurnitureDatas();
    datas.resize(4);
    datas[0] = {"rooms", T::Room, {set("A"), set("B"), set("C")}};
    // A second Room entry, which must stay unused: the first entry of a type wins and the two are
    // not merged.
    datas[1] = {"more rooms", T::Room, {set("Never")}};
    datas[2] = {"garages", T::Garage, {}};
    datas[3] = {"roofs", T::Roof, {set("Roof")}};

    EXPECT_EQ(worldManager->GetRandomFurnitureController(T::Garage), nullptr) << "empty entry";
    EXPECT_EQ(worldManager->GetRandomFurnitureController(T::Rounded), nullptr) << "no entry";
    std::map<std::string, int> counts;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i)
        ++counts[worldManager->GetRandomFurnitureController(T::Room)->Owner().Name()];
    // count is used because operator[] would insert the missing name.
    EXPECT_EQ(counts.count("Never"), 0u);
    for (const char* name : {"A", "B", "C"}) {
        // Each of the three should come up about 1000 times in 3000 draws. The standard deviation
        // is about 26, so a margin of 150 is nearly six of them and an even draw practically never
        // fails.
        EXPECT_GT(counts[name], draws / 3 - 150) << name;
        EXPECT_LT(counts[name], draws / 3 + 150) << name;
    }
}

}  // namespace
