// Templates built ahead of use: named by a TemplateRef without being built, parsed on a worker and
// built a few objects per frame in the order asked, reported file by file when one is faulty.
#include <thread>

#include "SerialFixture.h"
#include "engine/serial/TemplateRef.h"

namespace serialtest {
namespace {

// Names a few templates, as a scene's catalogue does.
class Catalogue : public Component {
    ENGINE_COMPONENT(Catalogue)
public:
    // Holds references by template name. Reading the component must not build the templates named.
    std::vector<TemplateRef<Body>> entries;
    void Reflect(FieldVisitor& v) override { Field(v, "entries", entries); }
};

class Prefetch : public SerialFixture {
protected:
    // Writes the files before a test body runs. Ladder is a root with ten rungs, 11 objects in
    // all, and Fence includes Post, so the tests can tell slow building apart from nested
    // building.
    Prefetch() {
        world.Components().Register<Catalogue>();
        Write("templates/Post.json", R"({"name": "Post", "children": [{"name": "Top"}]})");
        std::string children;
        for (int i = 0; i < 10; ++i)
            children +=
                std::string(i ? "," : "") + R"({"name": "Rung)" + std::to_string(i) + R"("})";
        Write("templates/Ladder.json", R"({"components": [{"type": "Body", "mass": 2}],
                                           "children": [)" +
                                           children + "]}");
        Write("templates/Fence.json", R"({"components": [{"type": "Body"}],
                                          "children": [{"template": "templates/Post"}]})");
        Write("templates/Broken.json", "{\"children\": [\n  {\"name\": }\n]}");
        // The misspelt key is valid JSON, so this file fails on its fields and not on its syntax.
        Write("templates/Odd.json", R"({"components": [{"type": "Body", "weigth": 3}]})");
        // A low limit spreads Ladder over several frames: 3, 6, 9, then 11 objects.
        db.SetObjectsPerFrame(3);
        // Errors are collected from two sides, the log here and the prefetch event below, so a
        // test can check that a fault reaches both.
        world.Log().OnMessage().Add([this](const LogMessage& m) {
            if (m.type == LogType::Error) errors.push_back(m.text);
        });
        db.OnPrefetchFailed().Add([this](const Error& e) { failures.push_back(e.message); });
    }

    // Frames until the prefetch has ended; the frame in which each template was there.
    std::map<std::string, int> UntilPrefetched(const std::vector<std::string>& watched) {
        std::map<std::string, int> builtIn;
        // Frames count from 1, so a template built during the first frame is recorded as 1. The
        // limit keeps a prefetch that never ends from hanging the test; the check after the loop
        // then fails.
        for (int frame = 1; frame < 100000 && db.Prefetching(); ++frame) {
            Frames(1);
            // Only the first frame in which a template is seen built is kept. With an empty list
            // the loop simply runs the prefetch to its end.
            for (const std::string& name : watched)
                if (db.IsTemplateBuilt(name) && !builtIn.count(name)) builtIn[name] = frame;
            // Gives the worker thread a chance to run between frames, since the loop would
            // otherwise spin through them while parsing is under way.
            std::this_thread::yield();
        }
        EXPECT_FALSE(db.Prefetching());
        return builtIn;
    }

    std::vector<std::string> errors;
    std::vector<std::string> failures;
};

TEST_F(Prefetch, AReferenceNamesATemplateThatIsBuiltWhenFirstLoaded) {
    Write("scenes/Yard.json", R"({"roots": [{"name": "Shed", "components": [{"type": "Catalogue",
        "entries": [{"asset": "templates/Ladder"}, {"asset": "templates/Fence"}]}]}]})");
    // Building the scene reads the two entries, yet neither Ladder nor Post, which Fence includes,
    // may be built by it.
    auto scene = db.BuildScene("Yard");
    ASSERT_TRUE(scene) << scene.ErrorMessage();
    auto& entries = scene.Value()->Find("Shed")->GetComponent<Catalogue>()->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Name(), "templates/Fence");
    EXPECT_FALSE(db.IsTemplateBuilt("templates/Ladder"));
    EXPECT_FALSE(db.IsTemplateBuilt("templates/Post")) << "nor what the named ones include";

    auto ladder = entries[0].Load(&db);
    ASSERT_TRUE(ladder) << ladder.ErrorMessage();
    EXPECT_EQ(ladder.Value()->mass, 2);
    EXPECT_EQ(ladder.Value()->GetTransform().ChildCount(), 10u);
    // Loading by name after loading through the reference must give the same object, not a second
    // copy.
    EXPECT_EQ(db.Load<Body>("templates/Ladder").Value().Get(), ladder.Value().Get()) << "one build";
    EXPECT_FALSE(db.IsTemplateBuilt("templates/Fence"));

    // A reference without a name tests as false and fails to load even with a database.
    TemplateRef<Body> none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.Load(&db));
    TemplateRef<Body> unread("templates/Ladder");
    EXPECT_FALSE(unread.Load(nullptr)) << "a name needs a database";
}

TEST_F(Prefetch, TemplatesAreBuiltInLaterFramesInTheOrderAsked) {
    // Both modes must keep the order; the repeatable one must also finish in an exact frame.
    for (bool repeatable : {false, true}) {
        SCOPED_TRACE(repeatable ? "repeatable" : "worker");
        // Files of their own for each run: nothing of them is built yet.
        const std::string run = repeatable ? "R" : "W";
        const std::string post = "templates/Post" + run, gate = "templates/Gate" + run,
                          ladder = "templates/Ladder" + run;
        Write(post + ".json", R"({"children": [{"name": "Top"}]})");
        Write(gate + ".json", R"({"children": [{"template": ")" + post + R"("}]})");
        std::string rungs;
        for (int i = 0; i < 10; ++i) rungs += std::string(i ? "," : "") + R"({"name": "R"})";
        Write(ladder + ".json", R"({"children": [)" + rungs + "]}");
        db.SetRepeatable(repeatable);
        // Ladder is asked for first although it is larger, so finishing before Gate shows that
        // order decides and not size. Post is not asked for; it comes in through Gate.
        db.PrefetchTemplates({ladder, gate});
        EXPECT_TRUE(db.Prefetching());
        auto builtIn = UntilPrefetched({ladder, gate, post});
        ASSERT_EQ(builtIn.size(), 3u);
        // At 3 objects a frame, 11 objects need four frames. This is a lower bound because the
        // worker's parsing can take further frames; in repeatable mode the count must be exactly
        // 4.
        EXPECT_GE(builtIn[ladder], 4) << "11 objects at 3 a frame";
        EXPECT_LT(builtIn[ladder], builtIn[gate]);
        EXPECT_EQ(builtIn[post], builtIn[gate]) << "built with the template that includes it";
        if (repeatable) {
            EXPECT_EQ(builtIn[ladder], 4) << "the same frames on every run";
        }
        auto built = db.LoadTemplate(ladder);
        ASSERT_TRUE(built);
        EXPECT_EQ(built.Value()->GetTransform().ChildCount(), 10u);
        // The file gives its root no name, so the name comes from the last part of the template's
        // path.
        EXPECT_EQ(built.Value()->Name(), "Ladder" + run);
    }
    // The streamed text is evaluated only when the check fails, that is when errors has an
    // element, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Prefetch, OneAskedForWhileItIsBuiltIsFinishedAtOnce) {
    // Needed for the exact count below: two frames at 3 objects each leave Ladder with 6 of its
    // 11.
    db.SetRepeatable(true);
    db.PrefetchTemplates({"templates/Ladder", "templates/Fence"});
    Frames(2);  // 6 of its 11 objects built
    ASSERT_FALSE(db.IsTemplateBuilt("templates/Ladder"));
    // A direct load in the middle of a prefetch must return the finished template with its ten
    // children, without waiting for more frames.
    auto ladder = db.LoadTemplate("templates/Ladder");
    ASSERT_TRUE(ladder) << ladder.ErrorMessage();
    EXPECT_EQ(ladder.Value()->GetTransform().ChildCount(), 10u);
    // Lets the prefetch run out, to show that it neither replaces the Ladder already handed out
    // nor forgets the Fence queued behind it.
    UntilPrefetched({});
    EXPECT_EQ(db.LoadTemplate("templates/Ladder").Value().Get(), ladder.Value().Get());
    EXPECT_TRUE(db.IsTemplateBuilt("templates/Fence"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Prefetch, AFaultyFileIsReportedNamingItAndTheOthersAreBuilt) {
    // The sound template stands last, so it is built only if the three faulty ones before it do
    // not stop the queue.
    db.PrefetchTemplates(
        {"templates/Broken", "templates/Nowhere", "templates/Odd", "templates/Fence"});
    UntilPrefetched({});
    EXPECT_TRUE(db.IsTemplateBuilt("templates/Fence"));
    // These stop the test on a wrong count, because the loop below indexes both lists by position.
    ASSERT_EQ(failures.size(), 3u);
    ASSERT_EQ(errors.size(), 3u);
    // Listed in the order asked for; entry i must match both the i-th event and the i-th log line.
    const std::vector<std::vector<const char*>> says = {
        {"templates/Broken.json: syntax error at line 2"},
        {"templates/Nowhere.json does not exist"},
        {"templates/Odd.json", "weigth"},
    };
    for (size_t i = 0; i < says.size(); ++i) {
        ExpectSays(failures[i], says[i], "failure " + std::to_string(i));
        ExpectSays(errors[i], says[i], "log " + std::to_string(i));
    }
    // A failed prefetch must not leave an entry that counts as loaded; a direct load reports the
    // same syntax error through its result.
    auto again = db.LoadTemplate("templates/Broken");
    ASSERT_FALSE(again) << "asked for later, it fails again";
    ExpectSays(again.ErrorMessage(), says[0], "at once");
}

}  // namespace
}  // namespace serialtest
