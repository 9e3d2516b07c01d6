/*
 * Tests copying objects with World::Instantiate, and the enum name helpers. Originals live in a
 * separate Scene that runs no hooks, so a hook counted on a copy comes from the copy's own life in
 * the world. Linker and Waypoint expose their fields through Reflect, and the tests check that
 * references into the copied tree move to the copy while the others keep their target.
 */
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A plain struct, not a component: its own Reflect lets the copy reach a reference held inside a
// vector element.
struct Waypoint {
    Vec3 offset{0};
    Ref<Transform> anchor;
    void Reflect(FieldVisitor& v) {
        Field(v, "offset", offset);
        Field(v, "anchor", anchor);
    }
};

// The values leave a gap, so a member's value differs from its position in the list: Busy is
// second but has value 3.
enum class Mood { Calm = 0, Busy = 3 };

class Linker : public Component {
    ENGINE_COMPONENT(Linker)
public:
    int count = 0;
    Mood mood = Mood::Calm;
    std::string label;
    Ref<Transform> inner;    // points inside the copied tree
    Ref<SceneObject> outer;  // points outside it
    Ref<Linker> self;
    std::vector<Waypoint> path;
    int created = 0;  // not serialised: a copy starts fresh
    // A copy receives the fields visited here. One that is left out keeps its initial value in the
    // copy, as created does.
    void Reflect(FieldVisitor& v) override {
        Field(v, "count", count);
        Field(v, "mood", mood);
        Field(v, "label", label);
        Field(v, "inner", inner);
        Field(v, "outer", outer);
        Field(v, "self", self);
        Field(v, "path", path);
    }
    void OnCreate() override { ++created; }
};

}  // namespace

ENGINE_ENUM(Mood, (Calm, 0), (Busy, 3))

namespace {

class Instantiation : public enginetest::WorldFixture {};

TEST_F(Instantiation, RemapsInnerReferencesAndKeepsOuterOnes) {
    Scene storage("Templates");  // a stored template: no hooks run there
    SceneObject& root = storage.CreateObject("House");
    SceneObject& door = storage.CreateObject("Door", &root.GetTransform());
    door.GetTransform().SetLocalPosition({1, 2, 3});
    door.SetTag("BuildBlock");
    door.SetLayer(NameToLayer("Wall"));
    SceneObject& outside = Make("Outside");

    Linker& link = root.AddComponent<Linker>();
    link.count = 7;
    link.mood = Mood::Busy;
    link.label = "front";
    link.inner = &door.GetTransform();
    link.outer = &outside;
    link.self = &link;
    // One anchor lies inside the copied tree and one outside, so both reference rules are checked
    // within a nested struct too.
    link.path = {{{0, 1, 0}, &door.GetTransform()}, {{2, 0, 0}, &outside.GetTransform()}};
    EXPECT_EQ(link.created, 0);

    // Passing a component copies the whole object it sits on, children included, and returns the
    // matching component of the copy.
    Linker& copy = world.Instantiate(link);
    SceneObject& copyRoot = copy.Owner();
    ASSERT_NE(&copyRoot, &root);
    Transform* copyDoor = copyRoot.GetTransform().Find("Door");
    ASSERT_NE(copyDoor, nullptr);

    EXPECT_EQ(copy.count, 7);
    EXPECT_EQ(copy.mood, Mood::Busy);
    EXPECT_EQ(copy.label, "front");
    EXPECT_EQ(copy.inner.Get(), copyDoor);
    EXPECT_EQ(copy.outer.Get(), &outside);
    EXPECT_EQ(copy.self.Get(), &copy);
    ASSERT_EQ(copy.path.size(), 2u);
    EXPECT_EQ(copy.path[0].anchor.Get(), copyDoor);
    EXPECT_EQ(copy.path[1].anchor.Get(), &outside.GetTransform());
    EXPECT_EQ(copy.path[0].offset, Vec3(0, 1, 0));
    // The count started again from zero and OnCreate ran once, as the copy entered the live world.
    EXPECT_EQ(copy.created, 1);
    EXPECT_EQ(copyDoor->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copyDoor->Owner().Tag(), "BuildBlock");
    EXPECT_EQ(copyDoor->Owner().Layer(), NameToLayer("Wall"));
    EXPECT_EQ(&copyRoot.GetScene(), &world.ActiveScene());
    EXPECT_EQ(link.inner.Get(), &door.GetTransform()) << "the original is untouched";
}

TEST_F(Instantiation, PlacesTheCopyUnderAParentAtAWorldPose) {
    Scene storage("Templates");
    SceneObject& original = storage.CreateObject("Block");
    original.GetTransform().SetLocalPosition({5, 5, 5});
    SceneObject& parent = Make("Level");
    parent.GetTransform().SetPosition({10, 0, 0});

    // Without a pose the local position is kept: (5, 5, 5) under a parent at (10, 0, 0) lands at
    // (15, 5, 5).
    SceneObject& local = world.Instantiate(original, &parent.GetTransform());
    EXPECT_EQ(local.GetTransform().Position(), Vec3(15, 5, 5)) << "local pose kept under parent";

    // The given pose is in world space. The parent's offset is not added and the original's own
    // position is replaced, so the copy stands at (1, 2, 3).
    SceneObject& placed =
        world.Instantiate(original, Vec3(1, 2, 3), Euler(0, 90, 0), &parent.GetTransform());
    EXPECT_NEAR(Distance(placed.GetTransform().Position(), Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(Angle(placed.GetTransform().Rotation(), Euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_EQ(placed.GetTransform().Parent(), &parent.GetTransform());
}

TEST_F(Instantiation, AnInactiveOriginalGivesAnInactiveCopyWithoutHooks) {
    Scene storage("Templates");
    SceneObject& original = storage.CreateObject("Sleeper");
    original.SetActive(false);
    original.AddComponent<Linker>();
    // The copy takes over the inactive state, so OnCreate is put off until SetActive(true) below.
    SceneObject& copy = world.Instantiate(original);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetComponent<Linker>()->created, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Linker>()->created, 1);
}

TEST(EnumNames, RoundTripByExactName) {
    Mood m = Mood::Calm;
    EXPECT_TRUE(StringToEnum("Busy", m));
    EXPECT_EQ(m, Mood::Busy);
    EXPECT_FALSE(StringToEnum("busy", m)) << "names are case-sensitive";
    EXPECT_EQ(EnumToString(Mood::Calm), "Calm");
    EXPECT_EQ(EnumCount<Mood>(), 2u);
}

// A capital after the first letter starts a new word, while digits stay attached to the word
// before them. An empty name gives empty words.
TEST(EnumNames, WordsAreTheMemberNameInLowerCase) {
    const struct {
        std::string_view name, words;
    } cases[] = {{"Info", "info"},
                 {"BoldItalic", "bold italic"},
                 {"ConvexHull", "convex hull"},
                 {"Radial360", "radial360"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(EnumNameToWords(c.name), c.words) << c.name;
    EXPECT_STREQ(EnumToWords(Mood::Busy), "busy");
    EXPECT_STREQ(EnumToWords(static_cast<Mood>(7)), "?") << "a value without a name";
}

}  // namespace
