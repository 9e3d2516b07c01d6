// People in the houses as a player meets them, from the start-up scene: shown with their rooms
// when a level is built, and limp where a collapse reaches them.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CheatManager.h"
#include "game/core/Level.h"
#include "game/interior/CharacterFurniture.h"

namespace e2e {
namespace {

class Characters : public ProgramFixture {
protected:
    std::vector<game::CharacterFurniture*> People() const {
        std::vector<game::CharacterFurniture*> found;
        if (game::Level* level = Game().WorldManager()->CurrentLevel())
            level->Owner().GetComponentsInChildren(found, true);
        return found;
    }
};

TEST_F(Characters, AnAutoplayedLevelShowsThePeopleOfItsRoomsAndNoneGoesLimp) {
    Launch({"--autoplay", "--level", "0", "--seed", "7", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 60));
    const auto shown = run->Events("character_shown");
    const auto people = People();
    ASSERT_FALSE(people.empty()) << "a furnished room has people";
    EXPECT_EQ(shown.size(), people.size()) << "each shown once, as its set grows in";
    for (const auto& event : shown) {
        EXPECT_TRUE(event["state"] == "standing" || event["state"] == "walking") << event;
        EXPECT_EQ(event["state"] == "walking", event["path"].get<int>() >= 0) << event;
    }
    for (const game::CharacterFurniture* person : people)
        EXPECT_TRUE(person->Owner().ActiveInHierarchy()) << person->Owner().Name();
    EXPECT_TRUE(run->Events("ragdoll").empty());
}

TEST_F(Characters, ALossByRandomTapsLeavesPeopleTouchedByBlocksLimp) {
    // The ground floor is built, so that its people are in the house when the taps throw it
    // down. Where the blocks fall differs between machines (physics is not bit-identical across
    // architectures), so of a few seeds one must leave someone limp.
    bool limpSeen = false;
    for (const char* seed : {"3", "5", "6", "9", "10"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        run.reset();
        Launch({"--autoplay", "--taps", "random", "--level", "1", "--seed", seed, "--ads", "off",
                "--frames", "100000"});
        ReachTapToStart();
        ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
        ASSERT_TRUE(
            run->RunUntil([&] { return !run->Events("character_shown").empty(); }, 60 * 60));
        Game().CheatManager()->SetIsAutoBuild(false);
        if (!RunUntil("state_entered", "state", "Lose", 180)) continue;
        if (!run->RunUntil([&] { return !run->Events("ragdoll").empty(); }, 60 * 2)) continue;
        const auto limp = run->Events("ragdoll");
        for (const auto& event : limp) {
            EXPECT_TRUE(event["character"].get<std::string>().starts_with("Person")) << event;
            EXPECT_FALSE(event["block"].get<std::string>().empty()) << event;
        }
        int ragdolls = 0;
        for (const game::CharacterFurniture* person : People())
            if (person->IsRagdoll()) {
                ++ragdolls;
                EXPECT_FALSE(person->Ragdoll().empty());
                for (const auto& limb : person->Ragdoll()) EXPECT_FALSE(limb->IsKinematic());
            }
        EXPECT_EQ(ragdolls, static_cast<int>(limp.size())) << "each goes limp once";
        limpSeen = true;
        break;
    }
    EXPECT_TRUE(limpSeen) << "no loss left anyone limp";
}

}  // namespace
}  // namespace e2e
