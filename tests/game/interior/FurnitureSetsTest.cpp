// The shipped furniture sets: they load, share their materials, and lay out in rooms shaped like
// the levels' rooms without losing pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FurnitureFixture.h"
#include "ShippedAssets.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/serial/AssetDatabase.h"
#include "game/interior/CharacterChances.h"
#include "game/interior/CharacterFurniture.h"
#include "game/interior/GarageFurnitureController.h"
#include "game/interior/InteriorComponents.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using game::Furniture;
using game::FurnituresController;

// Loads the furniture templates and materials from the assets folder and lays the sets out between
// walls shaped like their rooms. The fixture registers the component and asset types first, then a
// test builds the walls, instantiates a template and starts its generation, which has to find the
// walls already standing. Survivors are counted right after that call, and sizes and walks are
// checked once frames have passed. Log messages other than Info gather in one list, which the
// layout tests expect to stay empty.
std::vector<std::string> ShippedNames(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(interiortest::ShippedAssets() / folder)) {
        const std::string file = entry.path().filename().string();
        // Strictly longer, so a file named by the extension alone is skipped and the subtraction
        // cannot wrap below zero. "Wood.mat.json" with ".mat.json" keeps 13 - 9 = 4 characters and
        // gives "materials/furniture/Wood".
        if (file.size() > extension.size() &&
            file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(folder + "/" + file.substr(0, file.size() - extension.size()));
    }
    // Directory iteration has no fixed order; sorting makes failures appear in the same order on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

// The inner faces of the rooms the sets are made for, around the set's origin (0.1 above the
// floor): a room of four walls, a garage open at the front, a round tower whose wall pieces
// collide as the chords of their arcs.
enum class RoomShape {
    Square,
    Garage,
    Tower,
    BigRound,
    MediumRound,
    SmallRound,
    Triangle,
    SmallTriangle
};

// A round storey of the given inner radius: its wall pieces collide as the chords of their arcs.
// A triangle room: three walls whose inner faces lie `inradius` from its centre.
struct Walled {
    // At least 3: Faces takes the tangent of pi / sides, which grows without bound towards 2
    // sides.
    int sides;
    float inner;       // distance of the inner faces from the centre
    float firstAngle;  // degrees from +z towards +x of the first face's normal
};

class FurnitureSetsTest : public interiortest::FurnitureFixture {
protected:
    // The base fixture has already built the world, so the asset module can be added while
    // `assets` is bound. Registration is done here because the templates hold physics, render and
    // interior components and have to load in the tests.
    FurnitureSetsTest()
        : assets(world.AddModule<engine::AssetDatabase>(interiortest::ShippedAssets())) {
        world.AddModule<engine::Graphics>();
        engine::RegisterPhysicsComponents(world);
        engine::RegisterRenderComponents(world);
        game::RegisterInteriorComponents(world);
        engine::RegisterRenderAssets(assets);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Info) problems.push_back(m.text);
        });
    }

    void Walls(RoomShape room) {
        auto wall = [this](const Vec3& center, const Vec3& size) {
            Box("Wall", "Wall", center, size);
        };
        switch (room) {
            // Inner faces at 1.5 - 0.1 = 1.4 on all four sides. The walls run from y -0.1 to 0.9,
            // starting at the floor 0.1 below the set's origin. The side walls are 2.8 long and
            // end exactly at the other two walls' inner faces.
            case RoomShape::Square:
                wall({0, 0.4f, 1.5f}, {3.2f, 1, 0.2f}), wall({0, 0.4f, -1.5f}, {3.2f, 1, 0.2f});
                wall({1.5f, 0.4f, 0}, {0.2f, 1, 2.8f}), wall({-1.5f, 0.4f, 0}, {0.2f, 1, 2.8f});
                break;
            // Open towards -z. The back wall's inner face is at z = 1.3 and the side walls' at x =
            // 1.1 and -1.1; the sides run from z -1.5 to 1.3 and so close both back corners.
            case RoomShape::Garage:
                wall({0, 0.35f, 1.4f}, {2.6f, 0.9f, 0.2f});
                wall({1.2f, 0.35f, -0.1f}, {0.2f, 0.9f, 2.8f});
                wall({-1.2f, 0.35f, -0.1f}, {0.2f, 0.9f, 2.8f});
                break;
            case RoomShape::Tower:
                // Four chords with inner faces at 0.742. Each reaches 0.8 to either side, past its
                // neighbours' faces, so the corners have no gap.
                for (float s : {-1.0f, 1.0f}) {
                    wall({0, 0.4f, s * 0.842f}, {1.6f, 1, 0.2f});
                    wall({s * 0.842f, 0.4f, 0}, {0.2f, 1, 1.6f});
                }
                break;
            case RoomShape::BigRound:
                // The cosine of half a chord's angle turns the circle's radius into the distance
                // of the chord: 1.62 * cos 30 is about 1.40 for six sides. The two smaller rounds
                // use cos 45 for four.
                Faces({6, 1.62f * 0.866f, 0});
                break;
            case RoomShape::MediumRound:
                Faces({4, 0.76f * 0.7071f, 0});
                break;
            case RoomShape::SmallRound:
                Faces({4, 0.52f * 0.7071f, 0});
                break;
            case RoomShape::Triangle:
                Faces({3, 0.85f, 180});
                break;
            case RoomShape::SmallTriangle:
                Faces({3, 0.5f, 180});
                break;
        }
    }
    // Flat walls 0.2 thick whose inner faces stand `inner` from the centre, evenly round it.
    void Faces(const Walled& room) {
        // The side of a regular polygon around a circle of radius `inner`, plus 0.4 so that
        // neighbouring walls cross at the corners. For the triangle that is 2 * 0.85 * tan 60 +
        // 0.4, about 3.34.
        const float length = 2 * room.inner * std::tan(3.14159265f / room.sides) + 0.4f;
        for (int i = 0; i < room.sides; ++i) {
            const float a = (room.firstAngle + 360.0f * i / room.sides) * 3.14159265f / 180;
            const Vec3 normal{std::sin(a), 0, std::cos(a)};
            engine::SceneObject& wall = Make("Wall");
            wall.SetLayer(engine::NameToLayer("Wall"));
            // The centre lies half the thickness beyond the inner face. Turning by the same angle
            // brings the box's thin z axis onto the normal; Box has no rotation, so these walls
            // are built by hand.
            wall.GetTransform().SetPositionAndRotation(
                normal * (room.inner + 0.1f) + Vec3{0, 0.4f, 0},
                engine::Euler(0, a * 180 / 3.14159265f, 0));
            wall.AddComponent<engine::BoxCollider>().SetSize({length, 1, 0.2f});
        }
    }

    // Layout changes the pieces it works on, so it is run on an instance and the loaded template
    // stays as it was stored.
    FurnituresController& Place(const std::string& name) {
        auto stored = assets.Load<FurnituresController>(name);
        EXPECT_TRUE(stored) << stored.ErrorMessage();
        return world.Instantiate(*stored.Value());
    }

    engine::AssetDatabase& assets;
    std::vector<std::string> problems;
};

TEST_F(FurnitureSetsTest, EveryFurnitureFileLoads) {
    const auto materials = ShippedNames("materials/furniture", ".mat.json");
    // An empty listing would let the loop below pass without loading anything.
    EXPECT_FALSE(materials.empty());
    for (const std::string& name : materials) {
        auto loaded = assets.Load<engine::Material>(name);
        EXPECT_TRUE(loaded) << name << ": " << loaded.ErrorMessage();
    }
    const auto sets = ShippedNames("templates/furniture", ".json");
    EXPECT_GE(sets.size(), 3u);
    for (const std::string& name : sets) {
        auto loaded = assets.Load<FurnituresController>(name);
        EXPECT_TRUE(loaded) << name << ": " << loaded.ErrorMessage();
    }
}

TEST_F(FurnitureSetsTest, PiecesNamingOneMaterialShareIt) {
    FurnituresController& set = Place("templates/furniture/Bedroom");
    std::vector<engine::MeshRenderer*> renderers;
    set.Owner().GetComponentsInChildren(renderers, true);
    // Loaded again by name after the set was placed. The slots are compared with this very object,
    // so the database has to hand out one shared material per name; separate objects with equal
    // contents would not count.
    auto wood = assets.Load<engine::Material>("materials/furniture/Wood");
    ASSERT_TRUE(wood);
    int woodSlots = 0;
    for (const engine::MeshRenderer* renderer : renderers)
        for (const auto& material : renderer->SharedMaterials())
            if (material == wood.Value()) ++woodSlots;
    EXPECT_GE(woodSlots, 2);
}

struct SetCase {
    const char* name;
    RoomShape room;
    int mayLose;    // pieces the layout may give up to overlap removal
    int boxed = 4;  // pieces with an overlap box, at least: small rooms hold few
};
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

class SetLayout : public FurnitureSetsTest, public ::testing::WithParamInterface<SetCase> {};

// Pieces without an overlap box are never removed, so only boxed ones are counted. The lower bound
// on `boxed` keeps a template that lost its boxes from passing with nothing to lose.
TEST_P(SetLayout, FitsItsRoomAndGrowsIn) {
    const SetCase& c = GetParam();
    Walls(c.room);
    FurnituresController& set = Place(std::string("templates/furniture/") + c.name);
    const float end = set.StartRoomGeneration(0);
    int boxed = 0, shown = 0;
    for (const auto& piece : set.Furnitures()) {
        if (!piece->HasOverlapBox()) continue;
        ++boxed;
        if (Shown(*piece)) ++shown;
    }
    EXPECT_GE(boxed, c.boxed);
    EXPECT_GE(shown, boxed - c.mayLose) << "pieces lost to walls or to each other";
    // The returned time comes just after the last start, so half a second more lets the last
    // growth finish. An end of 0.3 s gives 0.8 s, or 80 frames of 0.01 s.
    Seconds(end + 0.5f);
    for (const auto& piece : set.Furnitures()) {
        if (!Shown(*piece)) continue;
        // Measures the x scale itself, not its ratio to the stored one, so shown pieces have to be
        // stored at an x scale of about 1 or more.
        EXPECT_GT(ScaleOf(*piece), 0.99f) << piece->Owner().Name();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The numbers after the room are the pieces that may be lost and, where the usual 4 is too many,
// the least number of boxed pieces.
INSTANTIATE_TEST_SUITE_P(
    Sets, SetLayout,
    ::testing::Values(
        SetCase{"Bedroom", RoomShape::Square, 0}, SetCase{"LivingRoom", RoomShape::Square, 0},
        SetCase{"Kitchen", RoomShape::Square, 0}, SetCase{"GarageCars", RoomShape::Garage, 2},
        SetCase{"TowerStudy", RoomShape::Tower, 0}, SetCase{"TowerBedroom", RoomShape::Tower, 0},
        SetCase{"Study", RoomShape::Square, 0}, SetCase{"Nursery", RoomShape::Square, 0},
        SetCase{"GarageWorkshop", RoomShape::Garage, 1, 3},
        SetCase{"GarageStorage", RoomShape::Garage, 1},
        SetCase{"TowerLibrary", RoomShape::Tower, 0, 3},
        SetCase{"BigLounge", RoomShape::BigRound, 0}, SetCase{"BigDining", RoomShape::BigRound, 0},
        SetCase{"BigGallery", RoomShape::BigRound, 0},
        SetCase{"MediumReading", RoomShape::MediumRound, 0, 2},
        SetCase{"MediumPlants", RoomShape::MediumRound, 0, 2},
        SetCase{"MediumBedroom", RoomShape::MediumRound, 0, 2},
        SetCase{"SmallLamp", RoomShape::SmallRound, 0, 2},
        SetCase{"SmallPlants", RoomShape::SmallRound, 0, 2},
        SetCase{"SmallLookout", RoomShape::SmallRound, 0, 2},
        SetCase{"TriBedroom", RoomShape::Triangle, 0, 3},
        SetCase{"TriKitchen", RoomShape::Triangle, 0, 3},
        SetCase{"TriStudy", RoomShape::Triangle, 0, 3},
        SetCase{"SmallTriNook", RoomShape::SmallTriangle, 0, 2},
        SetCase{"SmallTriPlants", RoomShape::SmallTriangle, 0, 2},
        SetCase{"SmallTriShelf", RoomShape::SmallTriangle, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FurnitureSetsTest, GarageParksOneCarInsideItsWalls) {
    Walls(RoomShape::Garage);
    auto stored = assets.Load<game::GarageFurnitureController>("templates/furniture/GarageCars");
    ASSERT_TRUE(stored) << stored.ErrorMessage();
    ASSERT_GE(stored.Value()->carVariations.size(), 2u);
    // Checked on the template: a car stored active would stand beside the chosen one and break the
    // count of one below.
    for (const auto& car : stored.Value()->carVariations)
        EXPECT_FALSE(car->Owner().ActiveSelf()) << "cars wait inactive in the template";

    std::map<std::string, int> parked;
    for (int run = 0; run < 12; ++run) {
        auto& garage = world.Instantiate(*stored.Value());
        garage.StartRoomGeneration(0);
        int cars = 0;
        for (const auto& car : garage.carVariations) {
            if (!car->Owner().ActiveSelf()) continue;
            ++cars;
            ++parked[car->Owner().Name()];
            // Fitted off the back wall, whatever the car's turn.
            EXPECT_LT(car->Position().z, 0.2f);
            const auto* piece = car->Owner().GetComponent<Furniture>();
            ASSERT_NE(piece, nullptr);
            EXPECT_TRUE(Shown(*piece)) << "the car itself is never removed";
        }
        EXPECT_EQ(cars, 1);
        // Takes the garage away at once, so its pieces are not standing in the next run's layout.
        world.DestroyImmediate(&garage.Owner());
    }
    // If just two cars were equally likely, twelve runs would all park the same one with a chance
    // of 2 / 4096.
    EXPECT_GE(parked.size(), 2u) << "the car is chosen at random";
}

// The people of each set survive its layout, and every walk they take stays inside the room and
// clear of the furniture.
class PeopleInSets : public FurnitureSetsTest, public ::testing::WithParamInterface<SetCase> {};

// Each set is laid out four times with different seeds, because who appears and who walks may
// differ from run to run. Walks are summed over the seeds, so a single layout may have nobody
// walking.
TEST_P(PeopleInSets, AFewLiveInEachSetAndWalkOnlyWhereThereIsRoom) {
    const SetCase& c = GetParam();
    Walls(c.room);
    auto stored = assets.Load<FurnituresController>(std::string("templates/furniture/") + c.name);
    ASSERT_TRUE(stored) << stored.ErrorMessage();
    const uint32_t solid =
        (1u << engine::NameToLayer("Furniture")) | (1u << engine::NameToLayer("Wall"));
    int walks = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        // CharacterChances draws from a random source of its own, so both are seeded; with one
        // left out, a failing seed could not be repeated.
        world.GetRandom().Seed(seed);
        world.Module<game::CharacterChances>().Random().Seed(seed);
        auto& set = world.Instantiate(*stored.Value());
        const float end = set.StartRoomGeneration(0);
        std::vector<game::CharacterFurniture*> people;
        set.Owner().GetComponentsInChildren(people, true);
        ASSERT_GE(people.size(), 1u);
        ASSERT_LE(people.size(), 3u);
        for (const game::CharacterFurniture* person : people) {
            EXPECT_TRUE(Shown(*person)) << person->Owner().Name() << " was removed";
            // IsMoving counts as 0 or 1 and is read before any frame has passed, so the walk is
            // already settled by the layout.
            walks += person->IsMoving();
        }
        // A whole pass and back for the slowest of them, looking every few frames.
        Seconds(end + 0.4f);
        // 960 frames at 60 a second are 16 s, looked at every fifth frame, which makes 192 looks
        // for each seed. The check inside is fatal, so the first collision ends the test and names
        // both objects.
        for (int frame = 0; frame < 16 * 60; frame += 5) {
            Frames(5, 1.0f / 60);
            for (const game::CharacterFurniture* person : people) {
                const auto touched = person->GetOverlap(solid);
                ASSERT_TRUE(touched.empty())
                    << person->Owner().Name() << " walks into " << touched[0]->Owner().Name()
                    << " at " << person->GetTransform().LocalPosition().x << ", "
                    << person->GetTransform().LocalPosition().z;
            }
        }
        world.DestroyImmediate(&set.Owner());
    }
    EXPECT_GE(walks, 1) << "some of them walk";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Covers the same sets as the SetLayout list; a new set needs an entry in both to have its layout
// and its people tested.
INSTANTIATE_TEST_SUITE_P(Sets, PeopleInSets,
                         ::testing::Values(SetCase{"Bedroom", RoomShape::Square, 0},
                                           SetCase{"LivingRoom", RoomShape::Square, 0},
                                           SetCase{"Kitchen", RoomShape::Square, 0},
                                           SetCase{"GarageCars", RoomShape::Garage, 0},
                                           SetCase{"TowerStudy", RoomShape::Tower, 0},
                                           SetCase{"TowerBedroom", RoomShape::Tower, 0},
                                           SetCase{"Study", RoomShape::Square, 0},
                                           SetCase{"Nursery", RoomShape::Square, 0},
                                           SetCase{"GarageWorkshop", RoomShape::Garage, 1, 3},
                                           SetCase{"GarageStorage", RoomShape::Garage, 1},
                                           SetCase{"TowerLibrary", RoomShape::Tower, 0, 3},
                                           SetCase{"BigLounge", RoomShape::BigRound, 0},
                                           SetCase{"BigDining", RoomShape::BigRound, 0},
                                           SetCase{"BigGallery", RoomShape::BigRound, 0},
                                           SetCase{"MediumReading", RoomShape::MediumRound, 0},
                                           SetCase{"MediumPlants", RoomShape::MediumRound, 0},
                                           SetCase{"MediumBedroom", RoomShape::MediumRound, 0},
                                           SetCase{"SmallLamp", RoomShape::SmallRound, 0},
                                           SetCase{"SmallPlants", RoomShape::SmallRound, 0},
                                           SetCase{"SmallLookout", RoomShape::SmallRound, 0},
                                           SetCase{"TriBedroom", RoomShape::Triangle, 0},
                                           SetCase{"TriKitchen", RoomShape::Triangle, 0},
                                           SetCase{"TriStudy", RoomShape::Triangle, 0},
                                           SetCase{"SmallTriNook", RoomShape::SmallTriangle, 0},
                                           SetCase{"SmallTriPlants", RoomShape::SmallTriangle, 0},
                                           SetCase{"SmallTriShelf", RoomShape::SmallTriangle, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
