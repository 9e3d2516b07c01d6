// Dumps write a tree in the file form; reading a dump back and dumping again gives the same text.
#include <nlohmann/json.hpp>

#include "SerialFixture.h"
#include "engine/serial/TreeDump.h"

namespace serialtest {
namespace {

// Writes a crate that sets many kinds of field, with references, a shared material, an inline mesh
// and nested children. Values such as 0.1, 0.3 and 0.7 have no exact binary form, so a dump that
// lost digits would show up.
class Dumps : public SerialFixture {
protected:
    Dumps() {
        Write("materials/Oak.mat.json", R"({"tint": [0.5, 0.25, 0], "shininess": 0.1})");
        Write("templates/Crate.json", R"({
          "name": "Crate", "tag": "BuildBlock", "layer": 30,
          "transform": {"position": [0.1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1]},
          "components": [{
            "type": "Body", "sleeping": true, "count": -7, "mask": 9, "mass": 0.3, "weight": 0.7,
            "label": "x", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 45, 0],
            "tint": "#336699", "area": [1, 2, 3, 4], "kind": "Heavy",
            "target": {"ref": "Lid/Knob"}, "partner": {"ref": "Lid/Knob", "component": "Body"},
            "other": {"ref": "."}, "material": {"asset": "materials/Oak"},
            "mesh": {"make": "box", "size": [1, 2, 3]},
            "path": [{"offset": [0, 1, 0], "anchor": {"ref": "Lid"}}], "numbers": [1, 2]}],
          "children": [{"name": "Lid", "active": false, "children": [
            {"name": "Knob", "components": [{"type": "Hinge"}, {"type": "Body"}]}]}]
        })");
    }

    // Loads a dump as a template of its own and dumps that again. On failure it returns an empty
    // string, so the caller's comparison fails as well. The file name is fixed, and a name once
    // loaded gives the stored object, so call this once per test.
    std::string Reloaded(const std::string& dump) {
        Write("templates/Copy.json", dump);
        auto copy = db.LoadTemplate("templates/Copy");
        EXPECT_TRUE(copy) << copy.ErrorMessage();
        return copy ? DumpTree(*copy.Value(), &db) : std::string();
    }
};

TEST_F(Dumps, ADumpReadsBackToTheSameDump) {
    auto crate = db.LoadTemplate("templates/Crate");
    ASSERT_TRUE(crate) << crate.ErrorMessage();
    // The first dump is compared with its own reload and not with the handwritten file, because
    // the file may spell the same thing in several ways. The database is passed so that assets can
    // be written by name.
    const std::string first = DumpTree(*crate.Value(), &db);
    EXPECT_EQ(Reloaded(first), first);

    // The dump speaks the file form: paths, asset names, inline asset recipes.
    const auto body = nlohmann::json::parse(first)["components"][0];
    // The file gave only the path. The field holds a Transform, so the dump adds that component;
    // other holds the object itself and needs none.
    EXPECT_EQ(body["target"], nlohmann::json({{"ref", "Lid/Knob"}, {"component", "Transform"}}));
    EXPECT_EQ(body["partner"], nlohmann::json({{"ref", "Lid/Knob"}, {"component", "Body"}}));
    EXPECT_EQ(body["other"], nlohmann::json({{"ref", "."}}));
    EXPECT_EQ(body["material"], nlohmann::json({{"asset", "materials/Oak"}}));
    EXPECT_EQ(body["mesh"]["make"], "box");
    // The field is a float but JSON numbers are read as doubles. Widened, 0.3f would print as
    // about 0.3000000119 and differ from 0.3, so the dump has to write the shortest text that
    // gives the same float back.
    EXPECT_EQ(body["mass"], 0.3) << "floats print in their shortest form";
    EXPECT_EQ(body["kind"], "Heavy");
}

// The copy's inner references point to its own children. They are dumped as paths from the root,
// so the copy and the template give the same text although they share no objects.
TEST_F(Dumps, AnInstanceDumpsLikeItsTemplate) {
    auto crate = db.LoadTemplate("templates/Crate");
    ASSERT_TRUE(crate);
    SceneObject& copy = world.Instantiate(*crate.Value());
    EXPECT_EQ(DumpTree(copy, &db), DumpTree(*crate.Value(), &db));
}

TEST_F(Dumps, ScenesAndOutsideObjects) {
    // Sun refers to Crate, a root that comes after it in the file and is itself placed from a
    // template, so the dump must carry a reference across two roots.
    Write("scenes/Yard.json", R"({"roots": [
      {"name": "Sun", "components": [{"type": "Hinge", "body": {"ref": "Crate"}}]},
      {"template": "templates/Crate"}]})");
    // A scene is given by its bare name; the file read is scenes/Yard.json.
    auto yard = db.BuildScene("Yard");
    ASSERT_TRUE(yard) << yard.ErrorMessage();
    const std::string first = DumpScene(*yard.Value(), &db);
    Write("scenes/Copy.json", first);
    auto copy = db.BuildScene("Copy");
    ASSERT_TRUE(copy) << copy.ErrorMessage();
    EXPECT_EQ(DumpScene(*copy.Value(), &db), first);

    // Without the database, assets are outside objects, which a file cannot name.
    const std::string bare = DumpScene(*yard.Value());
    // The material is written as an external object with its name. That is readable in a dump but
    // cannot be loaded, which the next step shows.
    EXPECT_NE(bare.find("\"external\": \"Oak\""), std::string::npos) << bare;
    Write("scenes/Bare.json", bare);
    auto refused = db.BuildScene("Bare");
    ASSERT_FALSE(refused);
    // The crate is the second root, so its index is 1, and its Body is component 0. The dump
    // writes the placed template out in full, which is why the path leads straight to the field.
    EXPECT_NE(refused.ErrorMessage().find("/roots/1/components/0/material"), std::string::npos)
        << refused.ErrorMessage();
}

}  // namespace
}  // namespace serialtest
