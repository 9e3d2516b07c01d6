// Loading by name: identity of shared assets and templates, packaged resources, requests that
// finish in the next frame, and faults in asset files.
#include "SerialFixture.h"

namespace serialtest {
namespace {

// A settings asset in the style of the framework's: a template to instantiate, by name.
class GameSettings : public Object {
public:
    // The file gives this as {"asset": "Prefabs/Canvas"}, which names a template. The field holds
    // a Hinge, so it ends up pointing at the Hinge on that template's root.
    Ref<Hinge> canvas;
    // A settings asset may name another one, which makes a loop possible: the Loop case below has
    // a file whose fallback is itself.
    Ref<GameSettings> fallback;
    float volume = 1;
    // The strings are the keys read from the JSON and also the steps of the place in an error, as
    // in /fallback/asset, so renaming one changes both the files and the messages expected below.
    void Reflect(FieldVisitor& v) {
        Field(v, "canvas", canvas);
        Field(v, "fallback", fallback);
        Field(v, "volume", volume);
    }
};

// Registers the settings type and writes one file of each kind these tests load. The files refer
// to each other by name, so all of them must be written before the first load.
class Assets : public SerialFixture {
protected:
    Assets() {
        // The suffix is what a name leaves out: Load<GameSettings>("GameSettings") reads
        // GameSettings.settings.json.
        db.RegisterReflectedAsset<GameSettings>(".settings.json");
        Write("materials/Oak.mat.json", R"({"shininess": 0.5, "preview": {"make": "box"}})");
        Write("Prefabs/Canvas.json", R"({"components": [{"type": "Hinge", "mass": 4}]})");
        Write("GameSettings.settings.json",
              R"({"canvas": {"asset": "Prefabs/Canvas"}, "volume": 0.5})");
    }
};

TEST_F(Assets, OneNameOneObject) {
    auto a = db.Load<FakeMaterial>("materials/Oak");
    auto b = db.Load<FakeMaterial>("materials/Oak");
    ASSERT_TRUE(a && b) << (a ? b.ErrorMessage() : a.ErrorMessage());
    // Compares the references themselves, not the contents: two equal copies of the material would
    // fail here.
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(a.Value()->shininess, 0.5f);
    // The object's name is the last part of the asset name, without the folder or the .mat.json
    // suffix.
    EXPECT_EQ(a.Value()->Name(), "Oak");
    EXPECT_TRUE(a.Value()->preview) << "an inline asset inside an asset file";

    auto t1 = db.LoadTemplate("Prefabs/Canvas");
    // Asking for the SceneObject type is a second way to the same stored tree, so both calls must
    // share one object.
    auto t2 = db.Load<SceneObject>("Prefabs/Canvas");
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1.Value(), t2.Value());
    // Instances are copies; the stored tree stays one.
    SceneObject& copy = world.Instantiate(*t1.Value());
    EXPECT_NE(&copy, t1.Value().Get());
    EXPECT_EQ(copy.GetComponent<Hinge>()->mass, 4);
}

TEST_F(Assets, PackagedResourcesByName) {
    auto settings = db.Load<GameSettings>("GameSettings");
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    EXPECT_EQ(settings.Value()->volume, 0.5f);
    // A component type asked for under a template's name gives that component of the stored root,
    // the same object the settings file's canvas refers to.
    auto canvas = db.Load<Hinge>("Prefabs/Canvas");
    ASSERT_TRUE(canvas) << canvas.ErrorMessage();
    EXPECT_EQ(settings.Value()->canvas, canvas.Value()) << "the template root's component";

    // The asset is already loaded by now, yet the request still reports not done and progress 0
    // until a frame has run, so callers see one order of events in both cases.
    auto request = db.LoadAsync<GameSettings>("GameSettings");
    // A missing asset is no fault of the call itself: the request is handed out, finishes in the
    // next frame like the good one, and carries the failure in its Outcome.
    auto missing = db.LoadAsync<GameSettings>("Nowhere");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0);
    Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Outcome());
    EXPECT_EQ(request->Get<GameSettings>(), settings.Value().Get());
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Outcome());
    EXPECT_NE(missing->Outcome().ErrorMessage().find("no asset 'Nowhere'"), std::string::npos)
        << missing->Outcome().ErrorMessage();
    EXPECT_EQ(missing->Get<GameSettings>(), nullptr);
}

TEST_F(Assets, FaultsInAssetFiles) {
    struct Case {
        const char* file;
        const char* text;
        // Pieces to look for in the message: the file, the place inside it and the reason. The
        // Loop case also expects the chain of files that leads back to the start.
        std::vector<const char*> says;
    } cases[] = {
        {"Loop",
         R"({"fallback": {"asset": "Loop"}})",
         {"Loop.settings.json", "/fallback/asset",
          "includes itself: Loop.settings.json -> "
          "Loop.settings.json"}},
        {"Inner",
         R"({"canvas": {"ref": "."}})",
         {"Inner.settings.json: /canvas", "needs a scene or template file"}},
        {"Mistyped",
         R"({"volume": [1]})",
         {"Mistyped.settings.json: /volume", "expected a number, got an array of 1"}},
        {"NotFields", R"([1, 2])", {"NotFields.settings.json: /", "expected an object"}},
        {"WrongAsset",
         R"({"canvas": {"asset": "materials/Oak"}})",
         {"/canvas/asset", "is a serialtest::FakeMaterial; this field holds a serialtest::Hinge"}},
    };
    for (const Case& c : cases) {
        // The file is named after the case, so each load reads a fresh name and cannot be answered
        // with an asset from an earlier round.
        Write(std::string(c.file) + ".settings.json", c.text);
        auto loaded = db.Load<GameSettings>(c.file);
        ASSERT_FALSE(loaded) << c.file;
        ExpectSays(loaded.ErrorMessage(), c.says, c.file);
    }
}

}  // namespace
}  // namespace serialtest
