/*
 * Checks when component hooks run and in what order, as objects are created, switched on and off,
 * destroyed or carried into another scene. Recorder writes each hook it receives to a journal
 * owned by the fixture, reached through a global pointer because components have no other link to
 * the test. Tests act on the world, advance it with Frames, and compare what Take returns, so each
 * comparison covers only the hooks since the previous Take.
 */
#include <string>
#include <vector>

#include "support/WorldFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* gJournal = nullptr;  // set per test by the fixture

// Writes every hook it receives to the test's journal as "<name>.<hook>".
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;
    std::function<void(Recorder&)> onTick;
    void Note(const char* hook) {
        if (gJournal) gJournal->push_back(tag + "." + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnTick() override {
        // Noted before the callback runs, so whatever the callback causes appears after this tick
        // in the journal.
        Note("tick");
        if (onTick) onTick(*this);
    }
    void OnLateTick() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Overrides no hook, so its type should carry no hook bits at all.
class Silent : public Component {
    ENGINE_COMPONENT(Silent)
};

class Lifecycle : public enginetest::WorldFixture {
protected:
    Lifecycle() { gJournal = &journal; }
    // The journal member is gone by the time the base fixture is torn down. Clearing the pointer
    // first makes Note skip any hook that runs during that tear-down instead of writing to a dead
    // vector.
    ~Lifecycle() override { gJournal = nullptr; }
    Recorder& Add(SceneObject& o, std::string tag) {
        return o.AddComponent<Recorder>(std::move(tag));
    }
    // Returns the journal and leaves it empty in one step.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInOrderAcrossFrames) {
    SceneObject& o = Make("o");
    Add(o, "a");
    // Create and enable run inside AddComponent, before any frame; start waits for the next frame.
    EXPECT_EQ(Take(), (Log{"a.create", "a.enable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.start", "a.tick", "a.late"}));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.tick", "a.late"}));
    o.SetActive(false);
    EXPECT_EQ(Take(), (Log{"a.disable"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.enable", "a.tick", "a.late"})) << "start runs once only";
    world.Destroy(&o);
    EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
    Frames(1);
    // An object marked for destruction still gets its full last frame, then disable and destroy at
    // the end of it.
    EXPECT_EQ(Take(), (Log{"a.tick", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, CreationOnAnInactiveObjectWaitsForActivation) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent.GetTransform());
    // The child's own flag stays on. It is inactive only through its parent, and that is enough to
    // hold back its create hook.
    parent.SetActive(false);
    Add(child, "c");
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"c.create", "c.enable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"c.start", "c.tick", "c.late"}));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabledOrStarted) {
    SceneObject& o = Make("o");
    o.SetActive(false);
    Recorder& r = Add(o, "a");
    // Disabled before the object is first activated; otherwise enable would run together with
    // create.
    r.SetEnabled(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.create"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.enable", "a.start", "a.tick", "a.late"}));
}

TEST_F(Lifecycle, ComponentsAddedDuringATickStartNextFrame) {
    SceneObject& o = Make("o");
    Recorder& a = Add(o, "a");
    Frames(1);
    Take();
    bool added = false;
    a.onTick = [this, &added](Recorder& self) {
        // The exchange lets only the first tick add a component; without it each later tick would
        // add another.
        if (!std::exchange(added, true)) Add(self.Owner(), "b");
    };
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.tick", "b.create", "b.enable", "a.late"}));
    Frames(1);
    // The start hooks that are due run before any tick of the frame, so b.start comes ahead of
    // a.tick although a was added first.
    EXPECT_EQ(Take(), (Log{"b.start", "a.tick", "b.tick", "a.late", "b.late"}));
}

TEST_F(Lifecycle, ObjectsDeactivatedOrDestroyedMidFrameGetNoFurtherHooks) {
    SceneObject& first = Make("first");
    SceneObject& second = Make("second");
    SceneObject& third = Make("third");
    Recorder& a = Add(first, "a");
    Add(second, "b");
    Add(third, "c");
    Frames(1);
    Take();
    // a ticks first, so b and c are switched off before their turn. The frame must skip them in
    // both the tick and the late tick pass, even though they were active when it began.
    a.onTick = [&](Recorder&) {
        second.SetActive(false);
        world.DestroyImmediate(&third);
    };
    Frames(1);
    EXPECT_EQ(Take(), (Log{"a.tick", "b.disable", "c.disable", "c.destroy", "a.late"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesChildrenAndEmptiesEveryHandle) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent.GetTransform());
    // The handles are taken while everything is alive. After the destroy they must read as empty
    // rather than point at freed objects.
    Ref<SceneObject> parentRef(&parent), childRef(&child);
    Ref<Recorder> recorderRef(&Add(child, "c"));
    Ref<Transform> transformRef(&child.GetTransform());
    world.Destroy(&parent);
    EXPECT_TRUE(childRef && recorderRef) << "alive until the end of the frame";
    Frames(1);
    for (bool empty : {!parentRef, !childRef, !recorderRef, !transformRef}) EXPECT_TRUE(empty);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = Make("o");
    Ref<Recorder> r(&Add(o, "a"));
    // Unlike Destroy, this runs disable and destroy at once, with no frame in between.
    world.DestroyImmediate(r.Get());
    EXPECT_EQ(Take(), (Log{"a.create", "a.enable", "a.disable", "a.destroy"}));
    EXPECT_FALSE(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.ComponentCount(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    Ref<SceneObject> o(&Make("o"));
    world.Destroy(o.Get(), 0.5f);
    Frames(20);
    EXPECT_TRUE(o);
    // The 60 frames at scale zero add nothing to the delay. Only the 20 frames before and the 15
    // after count towards the half second.
    world.GetTime().SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(o) << "scaled time stood still";
    world.GetTime().SetTimeScale(1);
    Frames(15);
    EXPECT_FALSE(o);
}

// The hooks mask of a type has a bit for each per-frame hook the class overrides. Recorder has no
// physics tick, so that bit stays clear.
TEST_F(Lifecycle, OnlyComponentsWithATickAreWalked) {
    EXPECT_EQ(ComponentType::Of<Silent>().hooks, 0u);
    EXPECT_NE(ComponentType::Of<Recorder>().hooks & kHookTick, 0u);
    EXPECT_NE(ComponentType::Of<Recorder>().hooks & kHookLateTick, 0u);
    EXPECT_EQ(ComponentType::Of<Recorder>().hooks & kHookPhysicsTick, 0u);
}

TEST_F(Lifecycle, FindsComponentsOnSelfChildrenAndParents) {
    SceneObject& root = Make("root");
    SceneObject& mid = Make("mid", &root.GetTransform());
    SceneObject& leaf = Make("leaf", &mid.GetTransform());
    Recorder& onRoot = Add(root, "root");
    Recorder& onLeaf = Add(leaf, "leaf");
    // Both searches begin with the object itself, so root finds its own component before the one
    // on leaf.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onRoot);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &onLeaf);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &onLeaf);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &onRoot);

    // Switching off mid makes leaf inactive too, which hides leaf's component from searches that
    // do not ask for inactive ones.
    mid.SetActive(false);
    std::vector<Recorder*> found;
    root.GetComponentsInChildren(found);
    EXPECT_EQ(found, (std::vector<Recorder*>{&onRoot}));
    found.clear();
    root.GetComponentsInChildren(found, true);
    EXPECT_EQ(found, (std::vector<Recorder*>{&onRoot, &onLeaf}));
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &onRoot) << "inactive ones are passed over";
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(true), &onLeaf);
}

TEST_F(Lifecycle, LoadedSceneReplacesTheActiveOneAndKeptObjectsStay) {
    SceneObject& kept = Make("kept");
    Add(kept, "k");
    world.KeepAcrossScenes(kept);
    Ref<SceneObject> gone(&Make("gone"));
    Add(*gone, "g");
    Take();

    auto next = std::make_unique<Scene>("Next");
    SceneObject& arriving = next->CreateObject("arriving");
    arriving.AddComponent<Recorder>("n");
    EXPECT_TRUE(Take().empty()) << "a stored scene runs no hooks";
    int activated = 0;
    world.OnSceneActivated().Add([&](Scene& s) {
        ++activated;
        EXPECT_EQ(s.Name(), "Next");
    });
    // The scene is handed over here but swapped in only at the end of the frame. The old scene
    // therefore still starts and ticks in full before g is destroyed and n created. The kept
    // object sees none of this: k gets no disable and no second create.
    world.LoadScene(std::move(next));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"k.start", "g.start", "k.tick", "g.tick", "k.late", "g.late",
                           "g.disable", "g.destroy", "n.create", "n.enable"}));
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    EXPECT_NE(world.FindObject("kept"), nullptr);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"n.start", "k.tick", "n.tick", "k.late", "n.late"}));
}

}  // namespace
