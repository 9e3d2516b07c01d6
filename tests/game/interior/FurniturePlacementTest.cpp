// Furniture placement: wall fitting, overlap removal, growing in turn, the building environment.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "FurnitureFixture.h"
#include "game/interior/GarageFurnitureController.h"

namespace {

using engine::Vec3;
using game::Furniture;
using game::FurnituresController;

// Lays out pieces in worlds built in code, starts a controller on them and checks where they
// stand, which are active and how large they are. Pieces are children of their controller, whose
// list fills from the active ones unless a test sets it. Fitting, removal and activation happen
// inside the controller's call and can be checked at once, while growing and shrinking need Frames
// to pass time. Walls, scales and box sizes therefore have to be set before that call.
class FurniturePlacementTest : public interiortest::FurnitureFixture {};

// Unturned pieces face +z, so their extent along z has one unit more than the box (the piece's
// forward axis is added to it) and fitting keeps them half a unit off the front and back walls.
struct FitCase {
    const char* name;
    Vec3 position;
    Vec3 size;
    Vec3 scale;
    // Handed to Room as `skip`: "forward", "right", "back" or "left" leaves that wall out, and
    // other text leaves all four standing.
    const char* missingWall;
    Vec3 fitted;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class WallFitting : public FurniturePlacementTest, public ::testing::WithParamInterface<FitCase> {};

// The position is read straight after the call, with no frame stepped, because fitting moves a
// piece at once and does not tween it. Height is compared too and has to stay as it was.
TEST_P(WallFitting, MovesPiecesThatCrossAWallBackInsideAlongThatAxisOnly) {
    const FitCase& c = GetParam();
    Room(c.missingWall);
    FurnituresController& set = Controller();
    Furniture& piece = Piece(set, "Piece", c.position, c.size);
    piece.GetTransform().SetLocalScale(c.scale);

    set.StartRoomGeneration(0);

    const Vec3 at = piece.GetTransform().Position();
    EXPECT_NEAR(at.x, c.fitted.x, 1e-3f);
    EXPECT_NEAR(at.y, c.fitted.y, 1e-3f);
    EXPECT_NEAR(at.z, c.fitted.z, 1e-3f);
}

// The walls are centred at 2.1 and 0.2 thick, so their inner faces stand at 2.
// CrossesRightByALittle reaches 1.55 + 0.5 = 2.05 and goes back to 2 - 0.5 = 1.5. Along z the unit
// box counts as 2 long, so CrossesForwardWithItsFacing ends at 2 - 1 = 1. ScaledOnOneAxis is 0.5 *
// 4 = 2 wide and ends at x = 1. Names become test name suffixes and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallFitting,
    ::testing::Values(
        FitCase{"Inside", {0.5f, 0, -0.5f}, {1, 1, 1}, {1, 1, 1}, "", {0.5f, 0, -0.5f}},
        FitCase{"EdgeOnTheWall", {1.5f, 0, 0}, {1, 1, 1}, {1, 1, 1}, "", {1.5f, 0, 0}},
        FitCase{"CrossesRightByALittle", {1.55f, 0, 0}, {1, 1, 1}, {1, 1, 1}, "", {1.5f, 0, 0}},
        FitCase{"CrossesLeft", {-1.9f, 0.3f, 0}, {1, 1, 1}, {1, 1, 1}, "", {-1.5f, 0.3f, 0}},
        FitCase{"CrossesForwardWithItsFacing", {0, 0, 1.2f}, {1, 1, 1}, {1, 1, 1}, "", {0, 0, 1}},
        FitCase{"CrossesBackAndRight", {1.8f, 0, -1.8f}, {1, 1, 1}, {1, 1, 1}, "", {1.5f, 0, -1}},
        FitCase{"ScaleWidensTheBox", {1.2f, 0, 0}, {1, 1, 1}, {2, 2, 2}, "", {1, 0, 0}},
        FitCase{"ScaledOnOneAxis", {1.2f, 0, 0}, {0.5f, 1, 1}, {4, 1, 1}, "", {1, 0, 0}},
        FitCase{"NoWallThatWay", {2.5f, 0, 0}, {1, 1, 1}, {1, 1, 1}, "right", {2.5f, 0, 0}},
        FitCase{"NoBoxNeverMoves", {2.5f, 0, 3}, {0, 0, 0}, {1, 1, 1}, "", {2.5f, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pieces are judged in the order they were made, against what still stands. First spans x -1 to 0
// and Second -0.5 to 0.5, so First is switched off and nothing touches Second when its turn comes.
TEST_F(FurniturePlacementTest, OverlapRemovalDropsTheEarlierOfTwoPiecesAndThoseAtWalls) {
    Room();
    FurnituresController& set = Controller();
    Furniture& first = Piece(set, "First", {-0.5f, 0, 0}, {1, 1, 1});
    Furniture& second = Piece(set, "Second", {0, 0, 0}, {1, 1, 1});
    Furniture& free = Piece(set, "Free", {0, 0, -1.2f}, {0.4f, 0.4f, 0.4f});
    // Fitting ignores the box's offset; the overlap test does not.
    Furniture& atWall = Piece(set, "AtWall", {1.2f, 0, 1}, {0.5f, 0.5f, 0.2f});
    // Carries the box centre from x = 1.2 to 2, so the box spans 1.75 to 2.25 and cuts the wall
    // face at 2. Without the offset it ends at 1.45, and fitting leaves it alone.
    atWall.SetOffsetOverlap({0.8f, 0, 0});
    Furniture& noBox = Piece(set, "NoBox", {0, 0, 0}, {0, 0, 0});

    set.StartRoomGeneration(0);

    EXPECT_FALSE(Shown(first)) << "the earlier of two overlapping pieces goes";
    EXPECT_TRUE(Shown(second)) << "the later one no longer overlaps anything standing";
    EXPECT_TRUE(Shown(free));
    EXPECT_FALSE(Shown(atWall));
    EXPECT_TRUE(Shown(noBox)) << "a piece without a box is never removed";
    // Removal deactivates a piece but keeps it in the list, so the two that went are still
    // counted.
    EXPECT_EQ(set.Furnitures().size(), 5u) << "filled from the active descendants";
}

// GetOverlap leaves out colliders on the piece's own object but not those on its children. A piece
// whose child has a collider on a masked layer therefore counts as overlapping and is removed by
// its own layout.
TEST_F(FurniturePlacementTest, APieceWithCollidersOnItsChildrenFindsItsOwnChildren) {
    FurnituresController& set = Controller();
    Furniture& lamp = Piece(set, "Lamp", {0, 0, 0}, {0, 0, 0});
    lamp.SetSizeOverlap({0.5f, 0.5f, 0.5f});
    Box("Shade", "Furniture", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, &lamp.GetTransform());
    Furniture& plain = Piece(set, "Plain", {1, 0, 0}, {0.5f, 0.5f, 0.5f});

    EXPECT_EQ(lamp.GetOverlap(FurnituresController::kFurnitureAndWallMask).size(), 1u);
    EXPECT_TRUE(plain.GetOverlap(FurnituresController::kFurnitureAndWallMask).empty())
        << "the collider on the piece's own object is left out";
    set.StartRoomGeneration(0);
    EXPECT_FALSE(Shown(lamp));
    EXPECT_TRUE(Shown(plain));
}

// Starts are 0.05 s apart in list order, and the returned time is one step past the last start: 1
// + 3 * 0.05 = 1.15. Scales drop to 0 inside the call although the pieces are already active.
TEST_F(FurniturePlacementTest, SurvivorsGrowOneAfterAnotherFromTheAdditionalDelay) {
    FurnituresController& set = Controller();
    std::vector<Furniture*> pieces;
    for (const char* name : {"A", "B", "C"})
        pieces.push_back(
            &Piece(set, name, {static_cast<float>(pieces.size()) - 1, 0, 0}, {0.5f, 0.5f, 0.5f}));
    // The doubled box spans x -0.5 to 0.5 and the neighbours begin 0.75 from the centre, so
    // nothing is removed.
    pieces[1]->GetTransform().SetLocalScale({2, 2, 2});

    EXPECT_NEAR(set.StartRoomGeneration(1), 1.15f, 1e-5f);
    for (Furniture* piece : pieces) {
        EXPECT_TRUE(Shown(*piece));
        EXPECT_EQ(ScaleOf(*piece), 0) << "hidden in size until its turn";
    }
    // Starts at 1, 1.05 and 1.1 s, in frames of 0.01 s.
    const struct {
        // Counted from the start of the generation, not from the previous check: frame 103 is 1.03
        // s, after the first start and before the second.
        int frame;
        std::vector<bool> growing;
    } checks[] = {{98, {false, false, false}},
                  {103, {true, false, false}},
                  {108, {true, true, false}},
                  {113, {true, true, true}}};
    int frame = 0;
    for (const auto& check : checks) {
        Frames(check.frame - frame, 0.01f);
        frame = check.frame;
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(ScaleOf(*pieces[i]) > 0, check.growing[i]) << "frame " << frame << ", " << i;
    }
    Frames(50, 0.01f);
    EXPECT_FLOAT_EQ(ScaleOf(*pieces[0]), 1);
    EXPECT_FLOAT_EQ(ScaleOf(*pieces[1]), 2) << "grows back to the scale it first had";
    ASSERT_TRUE(pieces[1]->StartScale());
    EXPECT_EQ(*pieces[1]->StartScale(), Vec3(2));
}

// Growth follows scaled game time. The 30 frames after the pause are enough for the delay and the
// whole growth, so the 60 before it would show some size if the time scale were ignored.
TEST_F(FurniturePlacementTest, GrowingStopsWhileGameTimeStands) {
    FurnituresController& set = Controller();
    Furniture& piece = Piece(set, "A", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    set.StartRoomGeneration(0.1f);
    world.GetTime().SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(ScaleOf(piece), 0);
    world.GetTime().SetTimeScale(1);
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleOf(piece), 1);
}

TEST_F(FurniturePlacementTest, ABodyIsKinematicWhileItGrowsAndGetsItsStateBack) {
    FurnituresController& set = Controller();
    Furniture& piece = Piece(set, "Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& body = piece.Owner().AddComponent<engine::Rigidbody>();
    world.Module<engine::Physics>().SetGravity(Vec3(0));

    piece.SetActiveObject(true, 0.1f);
    EXPECT_TRUE(body.IsKinematic());
    Frames(10);
    // A shrink that replaces the growth under way: the body ends as it was before both.
    piece.SetActiveObject(false, 0);
    Frames(30);
    // The shrink begins while the growth already holds the body kinematic. Had it saved the flag
    // it found then, it would put back true, so the value from before the growth has to outlive
    // the change of tween.
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_FALSE(Shown(piece));
    EXPECT_EQ(ScaleOf(piece), 0);
}

// A hidden piece is switched on again so that it can shrink with the others, and it takes a step
// of its own in the timing: 0.2 + 2 * 0.05 = 0.3.
TEST_F(FurniturePlacementTest, DisablingShowsHiddenPiecesBeforeShrinkingThemAll) {
    FurnituresController& set = Controller();
    Furniture& a = Piece(set, "A", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
    Furniture& b = Piece(set, "B", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    set.StartRoomGeneration(0);
    Frames(30);
    b.Owner().SetActive(false);

    EXPECT_NEAR(set.StartDisabling(0.2f), 0.3f, 1e-5f);
    EXPECT_TRUE(Shown(b)) << "shown at its last scale";
    EXPECT_FLOAT_EQ(ScaleOf(b), 1);
    Frames(60);
    for (const Furniture* piece : {&a, &b}) {
        EXPECT_FALSE(Shown(*piece));
        EXPECT_EQ(ScaleOf(*piece), 0);
    }
}

TEST_F(FurniturePlacementTest, EnvironmentShrinksBuildingEnvironmentUnderItAndShowsAll) {
    FurnituresController& building = Controller("Building");
    Furniture& under = Piece(building, "Bush", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, "BuildEnv");
    Furniture& aside = Piece(building, "Tree", {3, 0, 0}, {0.5f, 0.5f, 0.5f}, "BuildEnv");
    FurnituresController& environment = Controller("Porch");
    Furniture& porch = Piece(environment, "Porch", {0, 0, 0}, {1, 1, 1}, "Default");
    Furniture& hidden = Piece(environment, "Sign", {0, 0, 2}, {0.2f, 0.2f, 0.2f}, "Default");
    hidden.Owner().SetActive(false);
    // Set by hand because a list filled from the active descendants would miss the inactive Sign.
    environment.SetFurnitures({&porch, &hidden});
    // Shown looks at the whole hierarchy, so the pieces can only pass if the call activates the
    // controller's own object as well.
    environment.Owner().SetActive(false);

    EXPECT_NEAR(environment.StartEnvironmentEnable(0.01f), 0.11f, 1e-5f);
    EXPECT_TRUE(Shown(porch));
    EXPECT_TRUE(Shown(hidden)) << "inactive pieces are shown too";
    Frames(40);
    EXPECT_FALSE(Shown(under)) << "shrunk away under the environment";
    EXPECT_EQ(ScaleOf(under), 0);
    EXPECT_TRUE(Shown(aside));
    EXPECT_FLOAT_EQ(ScaleOf(porch), 1);
}

struct ShareCase {
    int notUsed;
    int blocksLeft;
    int revealed;
};
void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.notUsed << " over " << c.blocksLeft;
}

class BuildingShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(BuildingShare, IsTheRemainderSharedOverTheBlocksLeftRoundedHalfToEven) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(FurnituresController::ShareToReveal(c.notUsed, c.blocksLeft), c.revealed)
        << c.notUsed << " pieces over " << c.blocksLeft << " blocks";
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildingShare,
                         ::testing::Values(ShareCase{10, 4, 2}, ShareCase{10, 1, 10},
                                           ShareCase{10, 0, 10}, ShareCase{7, 2, 4},
                                           ShareCase{9, 6, 2}, ShareCase{3, 5, 1},
                                           ShareCase{1, 3, 0}, ShareCase{0, 3, 0}));

// Each call takes its share off the front of the unused list: 10 / 4 gives 2, 8 / 4 gives 2, and 0
// blocks takes the remaining 6. A piece that would cover something is used up without being shown.
TEST_F(FurniturePlacementTest, BuildingEnvironmentIsRevealedShareByShareInOrder) {
    FurnituresController& building = Controller("Building");
    std::vector<Furniture*> pieces;
    for (int i = 0; i < 10; ++i)
        pieces.push_back(&Piece(building, ("Tree" + std::to_string(i)).c_str(),
                                {static_cast<float>(i) * 2, 0, 5}, {0.5f, 0.5f, 0.5f}, "BuildEnv"));
    // A path crosses the place of the fourth piece.
    Box("Path", "Env", {6, 0, 5}, {1, 0.1f, 1});

    building.DisableAllInside();
    for (const Furniture* piece : pieces) EXPECT_FALSE(Shown(*piece));
    EXPECT_EQ(building.NotUsedFurnitures().size(), 10u);

    building.EnableBuildingEnvironment(4);
    EXPECT_TRUE(Shown(*pieces[0]));
    EXPECT_TRUE(Shown(*pieces[1]));
    EXPECT_FALSE(Shown(*pieces[2]));
    EXPECT_EQ(building.NotUsedFurnitures().size(), 8u);

    building.EnableBuildingEnvironment(4);  // 8 / 4: pieces 2 and 3; 3 covers the path
    EXPECT_TRUE(Shown(*pieces[2]));
    EXPECT_FALSE(Shown(*pieces[3])) << "hidden and used up";
    EXPECT_EQ(building.NotUsedFurnitures().size(), 6u);

    building.EnableBuildingEnvironment(0);
    EXPECT_TRUE(building.NotUsedFurnitures().empty());
    for (size_t i = 4; i < pieces.size(); ++i) EXPECT_TRUE(Shown(*pieces[i])) << i;
    building.EnableBuildingEnvironment(1);  // nothing left: nothing happens
    Frames(60);
    EXPECT_FLOAT_EQ(ScaleOf(*pieces[9]), 1);
}

TEST_F(FurniturePlacementTest, BuildingEnvironmentFillsItselfOnFirstUse) {
    FurnituresController& building = Controller("Building");
    for (int i = 0; i < 4; ++i)
        Piece(building, "Bush", {static_cast<float>(i) * 2, 0, 0}, {0.5f, 0.5f, 0.5f}, "BuildEnv");
    building.EnableBuildingEnvironment(2);
    EXPECT_EQ(building.Furnitures().size(), 4u);
    EXPECT_EQ(building.NotUsedFurnitures().size(), 2u);
}

// The car is chosen and activated before the list fills, and the list takes active pieces only, so
// the two cars not chosen never enter it.
TEST_F(FurniturePlacementTest, GarageShowsOneCarTurnedWithinItsRange) {
    engine::SceneObject& root = Make("Garage");
    auto& garage = root.AddComponent<game::GarageFurnitureController>();
    garage.carMinAngle = -20;
    garage.carMaxAngle = 20;
    for (const char* name : {"Van", "Coupe", "Truck"}) {
        Furniture& car = Piece(garage, name, {0, 0, 0}, {1, 1, 2});
        car.Owner().SetActive(false);
        garage.carVariations.emplace_back(&car.GetTransform());
    }
    // Spans z 1.5 to 1.7. A car box 1 wide and 2 long, turned by 20 degrees, reaches cos 20 + 0.5
    // * sin 20, about 1.11, so no angle in the range touches the shelf.
    Furniture& shelf = Piece(garage, "Shelf", {0, 0, 1.6f}, {1, 1, 0.2f});

    garage.StartRoomGeneration(0);

    int shown = 0;
    for (const engine::Ref<engine::Transform>& car : garage.carVariations) {
        if (!car->Owner().ActiveSelf()) continue;
        ++shown;
        const float turn = engine::DeltaAngle(0, car->LocalEulerAngles().y);
        EXPECT_GE(turn, -20.001f);
        EXPECT_LE(turn, 20.001f);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(garage.Furnitures().size(), 2u) << "the chosen car and the shelf";
    EXPECT_TRUE(Shown(shelf));
}

// NaN compares false with every number, so plain range checks do not catch it. The car has to keep
// its unturned rotation, and Odd has to find no overlap although it shares the origin with the
// car.
TEST_F(FurniturePlacementTest, ValuesThatAreNotNumbersAreReportedAndDoNoHarm) {
    std::vector<std::string> warnings;
    world.Log().OnMessage().Add([&warnings](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
    });
    engine::SceneObject& root = Make("Garage");
    auto& garage = root.AddComponent<game::GarageFurnitureController>();
    garage.carMinAngle = std::nanf("");
    Furniture& car = Piece(garage, "Car", {0, 0, 0}, {1, 1, 2});
    garage.carVariations.emplace_back(&car.GetTransform());
    Furniture& odd = Piece(garage, "Odd", {0, 0, 0}, {1, 1, 1});
    odd.SetSizeOverlap({std::nanf(""), 1, 1});

    garage.StartRoomGeneration(0);

    EXPECT_EQ(car.GetTransform().LocalRotation(), engine::kIdentity);
    EXPECT_TRUE(Shown(odd)) << "a box that is not a box touches nothing";
    // One warning for each bad value, in the order of the work: the car is turned before the
    // pieces are laid out. The check is fatal because the lines below index the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("carMinAngle or carMaxAngle"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("'Odd'"), std::string::npos) << warnings[1];
}

// Freezing has to reach pieces that DisableAllInside has just hidden and pass over one that has no
// Rigidbody.
TEST_F(FurniturePlacementTest, FreezeAllMakesEveryBodyKinematic) {
    FurnituresController& set = Controller();
    Furniture& a = Piece(set, "A", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
    Piece(set, "NoBody", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& body = a.Owner().AddComponent<engine::Rigidbody>();
    set.DisableAllInside();
    set.FreezeAll();
    EXPECT_TRUE(body.IsKinematic());
}

}  // namespace
