// Scene changes by name: at once (active at the end of the frame) and in the background (progress
// per frame, active at the end of the frame in which the build completes), with failures.
#include <functional>
#include <thread>

#include "SerialFixture.h"

namespace serialtest {
namespace {

// Runs a check in the late tick, after the modules' update and before the frame's end.
class LateProbe : public Component {
    ENGINE_COMPONENT(LateProbe)
public:
    std::function<void()> onLate;
    void OnLateTick() override {
        if (onLate) onLate();
    }
};

class SceneLoads : public SerialFixture {
protected:
    SceneLoads() {
        Write("templates/Post.json", R"({"name": "Post", "children": [{"name": "Top"}]})");
        std::string roots;
        for (int i = 0; i < 12; ++i)
            roots += std::string(i ? "," : "") + R"({"name": "Obj)" + std::to_string(i) +
                     R"(", "components": [{"type": "Body", "mass": )" + std::to_string(i) + "}]}";
        Write("scenes/Field.json",
              R"({"roots": [)" + roots + R"(, {"template": "templates/Post"}]})");
        Write("scenes/Small.json", R"({"roots": [{"name": "Lone"}]})");
        Write("scenes/Broken.json", "{\"roots\": [\n  {\"name\": }\n]}");

        SceneObject& keeper = Make("Keeper");
        world.KeepAcrossScenes(keeper);
        probe = &keeper.AddComponent<LateProbe>();
        Make("Old");
        Frames(1);
    }

    // Frames until the load is done; the worker may need a moment to parse.
    void UntilDone(SceneLoadOperation& load, std::vector<float>* progress = nullptr) {
        for (int i = 0; i < 100000 && !load.IsDone(); ++i) {
            Frames(1);
            if (progress) progress->push_back(load.Progress());
            std::this_thread::yield();
        }
        ASSERT_TRUE(load.IsDone());
    }

    LateProbe* probe = nullptr;
};

TEST_F(SceneLoads, AtOnceTakesOverAtTheEndOfTheFrame) {
    ASSERT_TRUE(db.LoadScene("Small"));
    bool sawOldInFrame = false;
    probe->onLate = [&] { sawOldInFrame = world.FindObject("Old") && !world.FindObject("Lone"); };
    Frames(1);
    EXPECT_TRUE(sawOldInFrame);
    EXPECT_EQ(world.ActiveScene().Name(), "Small");
    EXPECT_NE(world.FindObject("Lone"), nullptr);
    EXPECT_EQ(world.FindObject("Old"), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr) << "kept objects survive the load";
    EXPECT_TRUE(probe->IsAlive());
}

TEST_F(SceneLoads, InTheBackgroundWithProgress) {
    db.SetObjectsPerFrame(3);
    auto load = db.LoadSceneAsync("Field");
    EXPECT_EQ(load->SceneName(), "Field");
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(load->Progress(), 0);

    // Each late tick sees the frame's state after the database's update.
    std::vector<std::pair<bool, std::string>> seen;
    probe->onLate = [&] { seen.emplace_back(load->IsDone(), world.ActiveScene().Name()); };
    std::vector<float> progress;
    UntilDone(*load, &progress);
    ASSERT_TRUE(load->Outcome()) << load->Outcome().ErrorMessage();

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]);
    const auto between =
        std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; });
    EXPECT_GE(between, 4) << "13 objects at 3 a frame take several frames";

    // Done in a frame's update, the old scene still runs to that frame's end.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().first);
    EXPECT_EQ(seen.back().second, "Untitled");
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_FALSE(seen[i].first);
    EXPECT_EQ(world.ActiveScene().Name(), "Field");
    EXPECT_NE(world.FindObject("Obj11"), nullptr);
    EXPECT_NE(world.FindObject("Top"), nullptr);
    EXPECT_EQ(world.FindObject("Old"), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    std::vector<Body*> bodies;
    world.FindComponents(bodies);
    EXPECT_EQ(bodies.size(), 12u);
}

TEST_F(SceneLoads, FailuresAreReportedAndTheSceneStays) {
    struct Case {
        const char* scene;
        std::vector<const char*> says;
    } cases[] = {
        {"Nowhere", {"no scene 'Nowhere'", "scenes/Nowhere.json does not exist"}},
        {"Broken", {"scenes/Broken.json: syntax error at line 2"}},
        {"../Field", {"'../Field'", "inside the assets folder"}},
    };
    for (const Case& c : cases) {
        auto load = db.LoadSceneAsync(c.scene);
        UntilDone(*load);
        ASSERT_FALSE(load->Outcome()) << c.scene;
        ExpectSays(load->Outcome().ErrorMessage(), c.says, c.scene);
        auto now = db.LoadScene(c.scene);
        ASSERT_FALSE(now);
        EXPECT_EQ(now.ErrorMessage(), load->Outcome().ErrorMessage());
        Frames(1);
        EXPECT_EQ(world.ActiveScene().Name(), "Untitled") << c.scene;
        EXPECT_NE(world.FindObject("Old"), nullptr);
    }
}

TEST_F(SceneLoads, InlineAssetsLiveAsLongAsTheFileThatMadeThem) {
    Write("templates/Boxed.json", R"({"components": [{"type": "Body", "mesh": {"make": "box"}}]})");
    Write("scenes/Meshy.json", R"({"roots": [
      {"name": "Own", "components": [{"type": "Body", "mesh": {"make": "box", "size": [2, 2, 2]}}]},
      {"template": "templates/Boxed"}]})");
    ASSERT_TRUE(db.LoadScene("Meshy"));
    Frames(1);
    Ref<FakeMesh> own = world.FindObject("Own")->GetComponent<Body>()->mesh;
    Ref<FakeMesh> boxed = world.FindObject("Boxed")->GetComponent<Body>()->mesh;
    ASSERT_TRUE(own && boxed);
    EXPECT_EQ(own->size, Vec3(2));

    ASSERT_TRUE(db.LoadScene("Small"));
    Frames(1);
    EXPECT_FALSE(own) << "the scene's own inline mesh goes with the scene";
    EXPECT_TRUE(boxed) << "the template's stays with the stored template";
}

TEST_F(SceneLoads, ALaterLoadCancelsOneInTheBackground) {
    db.SetObjectsPerFrame(1);
    auto first = db.LoadSceneAsync("Field");
    Frames(1);
    ASSERT_TRUE(db.LoadScene("Small"));
    ASSERT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Outcome());
    EXPECT_NE(first->Outcome().ErrorMessage().find("cancelled"), std::string::npos);
    Frames(30);
    EXPECT_EQ(world.ActiveScene().Name(), "Small");

    auto second = db.LoadSceneAsync("Field");
    second->Cancel();
    Frames(30);
    EXPECT_EQ(world.ActiveScene().Name(), "Small");
    EXPECT_LT(second->Progress(), 1.0f);
}

}  // namespace
}  // namespace serialtest

namespace serialtest {
namespace {
// Repeatable runs: the same number of frames every time, whatever the worker thread's speed.
TEST_F(SceneLoads, RepeatableLoadsTakeTheSameFramesEveryRun) {
    db.SetObjectsPerFrame(3);
    db.SetRepeatable(true);
    std::vector<int> framesTaken;
    for (int run = 0; run < 5; ++run) {
        auto load = db.LoadSceneAsync("Field");
        int frames = 0;
        while (!load->IsDone()) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(load->Outcome()) << load->Outcome().ErrorMessage();
        framesTaken.push_back(frames);
    }
    for (int frames : framesTaken) EXPECT_EQ(frames, framesTaken.front());
    EXPECT_EQ(framesTaken.front(), 5) << "13 objects at 3 a frame, built from the first frame on";
}

}  // namespace
}  // namespace serialtest

namespace serialtest {
namespace {
// A scene parsed ahead of its load loads as it would have: the same outcome in the same frames
// (repeatable or not), faults named the same; loading another scene instead drops it.
TEST_F(SceneLoads, APrefetchedSceneLoadsAsItWouldHave) {
    db.SetObjectsPerFrame(3);
    struct Outcome {
        std::string message;
        int frames = 0;
        bool hasTop = false;
    };
    const auto LoadField = [&](const char* scene, bool prefetch, const char* prefetched) {
        if (prefetch) db.PrefetchScene(prefetched);
        auto load = db.LoadSceneAsync(scene);
        Outcome outcome;
        while (!load->IsDone() && outcome.frames < 100000) {
            Frames(1);
            ++outcome.frames;
            std::this_thread::yield();  // a worker may need a moment
        }
        outcome.message = load->Outcome() ? "" : load->Outcome().ErrorMessage();
        outcome.hasTop = world.FindObject("Top") != nullptr;
        EXPECT_TRUE(load->IsDone()) << scene;
        return outcome;
    };
    for (bool repeatable : {true, false}) {
        db.SetRepeatable(repeatable);
        for (const char* scene : {"Field", "Broken", "Nowhere"}) {
            SCOPED_TRACE(std::string(scene) + (repeatable ? ", repeatable" : ""));
            ASSERT_TRUE(db.LoadScene("Small"));
            Frames(1);
            const Outcome plain = LoadField(scene, false, "");
            ASSERT_TRUE(db.LoadScene("Small"));
            Frames(1);
            const Outcome ahead = LoadField(scene, true, scene);
            EXPECT_EQ(ahead.message, plain.message);
            EXPECT_EQ(ahead.hasTop, plain.hasTop);
            if (repeatable) {
                EXPECT_EQ(ahead.frames, plain.frames);
            }
        }
    }
    db.SetRepeatable(true);
    ASSERT_TRUE(db.LoadScene("Small"));
    Frames(1);
    const Outcome instead = LoadField("Field", true, "Broken");
    EXPECT_EQ(instead.message, "");
    EXPECT_TRUE(instead.hasTop);
    EXPECT_EQ(world.ActiveScene().Name(), "Field");
}

}  // namespace
}  // namespace serialtest

namespace serialtest {
namespace {
// Inline assets are only read: one file's identical recipes share one asset; another recipe, or
// the same one in another file, makes its own.
TEST_F(SceneLoads, IdenticalRecipesInAFileShareTheirAsset) {
    Write("templates/Boxed.json", R"({"components": [{"type": "Body", "mesh": {"make": "box"}}]})");
    Write("scenes/Boxes.json", R"({"roots": [
      {"name": "A", "components": [{"type": "Body", "mesh": {"make": "box", "size": [2, 2, 2]}}]},
      {"name": "B", "components": [{"type": "Body", "mesh": {"make": "box", "size": [2, 2, 2]}}]},
      {"name": "C", "components": [{"type": "Body", "mesh": {"make": "box", "size": [1, 2, 2]}}]},
      {"name": "D", "components": [{"type": "Body", "mesh": {"make": "box"}}]},
      {"template": "templates/Boxed"}]})");
    ASSERT_TRUE(db.LoadScene("Boxes"));
    Frames(1);
    const auto MeshOf = [&](const char* name) -> FakeMesh* {
        SceneObject* object = world.FindObject(name);
        return object ? object->GetComponent<Body>()->mesh.Get() : nullptr;
    };
    ASSERT_TRUE(MeshOf("A") && MeshOf("B") && MeshOf("C") && MeshOf("D") && MeshOf("Boxed"));
    EXPECT_EQ(MeshOf("A"), MeshOf("B"));
    EXPECT_NE(MeshOf("A"), MeshOf("C"));
    EXPECT_EQ(MeshOf("C")->size, Vec3(1, 2, 2));
    EXPECT_NE(MeshOf("D"), MeshOf("Boxed")) << "the template's file makes its own";
    EXPECT_EQ(db.Name(*MeshOf("B")),
              (nlohmann::ordered_json{{"make", "box"}, {"size", {2, 2, 2}}}));
}

}  // namespace
}  // namespace serialtest

namespace serialtest {
namespace {
// A background load's parsed file outlives the frame that builds the scene and the scene's first
// frame (the one a player waits for), and goes in the next.
TEST_F(SceneLoads, ABackgroundLoadsParsedFileGoesAfterTheScenesFirstFrame) {
    db.SetRepeatable(true);
    auto load = db.LoadSceneAsync("Small");
    while (!load->IsDone()) Frames(1);  // the frame that builds it ends here
    ASSERT_TRUE(load->Outcome()) << load->Outcome().ErrorMessage();
    EXPECT_EQ(db.FinishedBuildsHeld(), 1u);
    Frames(1);
    EXPECT_NE(world.FindObject("Lone"), nullptr);
    EXPECT_EQ(db.FinishedBuildsHeld(), 1u) << "freed in the scene's first frame";
    Frames(1);
    EXPECT_EQ(db.FinishedBuildsHeld(), 0u);
}

}  // namespace
}  // namespace serialtest
