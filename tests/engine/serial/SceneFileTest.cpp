// Building object trees from template and scene files: every field kind, templates placed in
// other files with overrides, references inside a file and to assets.
#include "SerialFixture.h"

namespace serialtest {
namespace {

// A template that sets the fields of Body and refers to objects further down in the same file. Lid
// and Lid/Knob are children that come after the component naming them, so references can only be
// resolved once the whole tree is built.
constexpr const char* kCrate = R"({
  "name": "Crate", "tag": "BuildBlock", "layer": "Wall",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{
    "type": "Body", "sleeping": true, "count": -7, "mask": 4000000000, "mass": 2.5,
    "weight": 0.125, "label": "wood", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
    "turn": {"quat": [0, 0, 1, 0]}, "tint": "#FF800040", "area": [1, 2, 30, 40],
    "kind": "Heavy", "target": {"ref": "Lid/Knob"}, "partner": {"ref": "."},
    "other": {"ref": "Lid"}, "material": {"asset": "materials/Oak"},
    "mesh": {"make": "box", "size": [1, 2, 3]},
    "path": [{"offset": [0, 1, 0], "anchor": {"ref": "Lid"}}, {"offset": [5, 0, 0]}],
    "numbers": [3, 1, 2]
  }],
  "children": [
    {"name": "Lid", "active": false, "children": [
      {"name": "Knob", "transform": {"position": [0, 0.5, 0]},
       "components": [{"type": "Hinge", "mass": 0.5, "body": {"ref": "."}}]}]},
    {"name": "Base", "layer": 30}
  ]
})";

constexpr const char* kOak = R"({"tint": [0.5, 0.25, 0], "shininess": 0.75})";

// Writes the material and the crate that uses it by name. The name is looked up when the template
// is loaded, so both files must exist before the first load and not in any order of writing.
class SceneFiles : public SerialFixture {
protected:
    SceneFiles() {
        Write("materials/Oak.mat.json", kOak);
        Write("templates/Crate.json", kCrate);
    }
};

// An enum field takes a number as well as a name: 5 is the value of Kind::Heavy.
TEST_F(SceneFiles, AnEnumMayBeGivenByValue) {
    Write("templates/ByValue.json", R"({"components": [{"type": "Body", "kind": 5}]})");
    auto loaded = db.LoadTemplate("templates/ByValue");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value()->GetComponent<Body>()->kind, Kind::Heavy);
}

TEST_F(SceneFiles, ReadsNestedObjectsAndEveryFieldKind) {
    auto crate = db.LoadTemplate("templates/Crate");
    ASSERT_TRUE(crate) << crate.ErrorMessage();
    SceneObject& root = *crate.Value();
    EXPECT_EQ(root.Name(), "Crate");
    EXPECT_EQ(root.Tag(), "BuildBlock");
    EXPECT_EQ(root.Layer(), NameToLayer("Wall"));
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    // The rotation passes through angles and a quaternion, which rounds, so it is compared by the
    // angle left between the two and not for equality.
    EXPECT_LT(Angle(root.GetTransform().LocalRotation(), Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(root.GetTransform().LocalScale(), Vec3(2));

    ASSERT_EQ(root.GetTransform().ChildCount(), 2);
    Transform* lid = root.GetTransform().Find("Lid");
    Transform* knob = root.GetTransform().Find("Lid/Knob");
    ASSERT_TRUE(lid && knob);
    // Lid is inactive, yet Find above reached both it and its child: being inactive hides nothing
    // from a search by path.
    EXPECT_FALSE(lid->Owner().ActiveSelf());
    EXPECT_EQ(root.GetTransform().GetChild(1)->Owner().Name(), "Base");
    // A layer may be given as a number, as here, or by name, as Wall on the root.
    EXPECT_EQ(root.GetTransform().GetChild(1)->Owner().Layer(), 30);
    EXPECT_EQ(knob->LocalPosition(), Vec3(0, 0.5f, 0));

    Body* body = root.GetComponent<Body>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->sleeping);
    EXPECT_EQ(body->count, -7);
    // 4000000000 is more than a signed 32-bit number can hold (2147483647), so this fails if the
    // value is read as signed on the way.
    EXPECT_EQ(body->mask, 4000000000u);
    EXPECT_EQ(body->mass, 2.5f);
    // 0.125 is exact in binary, like the other fractions in this file's components, so plain
    // equality is enough.
    EXPECT_EQ(body->weight, 0.125);
    EXPECT_EQ(body->label, "wood");
    EXPECT_EQ(body->v2, Vec2(1, 2));
    EXPECT_EQ(body->v3, Vec3(1, 2, 3));
    EXPECT_EQ(body->v4, Vec4(1, 2, 3, 4));
    // The file lists a quaternion as x, y, z, w while the constructor takes w first: [0, 0, 1, 0]
    // has z = 1, which is the last argument here.
    EXPECT_EQ(body->turn, Quat(0, 0, 0, 1));  // w, x, y, z
    // The hex digits are red, green, blue and alpha, two each: FF800040 gives 255, 128, 0 and 64,
    // each divided by 255.
    EXPECT_EQ(body->tint, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(body->area, Rect(1, 2, 30, 40));
    EXPECT_EQ(body->kind, Kind::Heavy);
    EXPECT_EQ(body->numbers, (std::vector<int>{3, 1, 2}));

    // References inside the file, resolved once it was built.
    EXPECT_EQ(body->target.Get(), knob);  // a Ref<Transform> takes the object's transform
    // The file says only ".", the root object; the field's type picks the Body on it. The field
    // other, which holds a SceneObject, takes the object itself.
    EXPECT_EQ(body->partner.Get(), body);
    EXPECT_EQ(body->other.Get(), &lid->Owner());
    ASSERT_EQ(body->path.size(), 2u);
    EXPECT_EQ(body->path[0].offset, Vec3(0, 1, 0));
    EXPECT_EQ(body->path[0].anchor.Get(), lid);
    // The second step of the path names no anchor, so its reference stays empty and is no error.
    EXPECT_FALSE(body->path[1].anchor);
    EXPECT_EQ(knob->Owner().GetComponent<Hinge>()->mass, 0.5f);
    // "." is the file's root; a Ref<Body> takes the root's Body.
    EXPECT_EQ(knob->Owner().GetComponent<Hinge>()->body.Get(), body);

    // Assets: by name through the database, and made inline.
    ASSERT_TRUE(body->material);
    EXPECT_EQ(body->material->tint, Color(0.5f, 0.25f, 0));
    EXPECT_EQ(body->material->shininess, 0.75f);
    ASSERT_TRUE(body->mesh);
    EXPECT_EQ(body->mesh->size, Vec3(1, 2, 3));
}

// Goes through the accepted spellings of a colour: three or four numbers, or six or eight hex
// digits in either case. Without an alpha the colour is opaque, that is alpha 1.
TEST_F(SceneFiles, ColourAndRotationForms) {
    struct Case {
        const char* tint;
        Color expected;
    } cases[] = {
        {"[1, 0.5, 0]", {1, 0.5f, 0, 1}},
        {"[1, 0.5, 0, 0.25]", {1, 0.5f, 0, 0.25f}},
        {"\"#00FF00\"", {0, 1, 0, 1}},
        {"\"#ff000080\"", {1, 0, 0, 128 / 255.0f}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case has a file of its own, since a name that is already loaded would give back the
        // earlier template.
        const std::string name = "templates/Tint" + std::to_string(i++);
        // Three plain numbers for turn are angles, in contrast to the {"quat": ...} form used in
        // the crate.
        Write(name + ".json", std::string(R"({"components": [{"type": "Body", "tint": )") + c.tint +
                                  R"(, "turn": [90, 0, 0]}]})");
        auto t = db.LoadTemplate(name);
        ASSERT_TRUE(t) << t.ErrorMessage();
        EXPECT_EQ(t.Value()->GetComponent<Body>()->tint, c.expected) << c.tint;
        EXPECT_LT(Angle(t.Value()->GetComponent<Body>()->turn, Euler(90, 0, 0)), 1e-3f);
        // The counter was already raised when the name was made, hence i - 1.
        EXPECT_EQ(t.Value()->Name(), "Tint" + std::to_string(i - 1)) << "unnamed: the file's name";
    }
}

// Places one template twice, once directly and once through a variant, and checks that each
// placement has its own overrides and its own inner references.
TEST_F(SceneFiles, TemplateInPlaceWithOverrides) {
    Write("templates/Door.json", R"({
      "name": "Door", "components": [{"type": "Body", "mass": 10, "partner": {"ref": "."}}],
      "children": [{"name": "Frame", "children": [
        {"name": "Hinge", "components": [{"type": "Hinge", "mass": 1, "body": {"ref": "."}}]}]}]
    })");
    // A variant: a template whose root is another template.
    Write("templates/HeavyDoor.json", R"({
      "template": "templates/Door", "overrides": {".": {"Body": {"mass": 50}}}
    })");
    // An override is keyed by a path from the placed template's root, then by a component type or
    // by a field of the object such as tag or active. Paths in the house use the name given at the
    // placement, Front, and not the template's own name, Door.
    Write("templates/House.json", R"({
      "name": "House",
      "components": [{"type": "Body", "target": {"ref": "Front/Frame/Hinge"},
                      "partner": {"ref": "Back", "component": "Body"}}],
      "children": [
        {"template": "templates/Door", "name": "Front",
         "transform": {"position": [0, 0, 5]},
         "overrides": {"Frame/Hinge": {"Hinge": {"mass": 3}, "tag": "Player"},
                       "Frame": {"active": false}}},
        {"template": "templates/HeavyDoor", "name": "Back",
         "components": [{"type": "Hinge", "mass": 9}]}
      ]
    })");
    auto house = db.LoadTemplate("templates/House");
    ASSERT_TRUE(house) << house.ErrorMessage();
    Transform& root = house.Value()->GetTransform();
    Transform* front = root.Find("Front");
    Transform* back = root.Find("Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->LocalPosition(), Vec3(0, 0, 5));

    // This is the Hinge object inside Front's copy. Its mass and tag come from the override, while
    // its body reference comes from the template.
    SceneObject& hinge = front->Find("Frame/Hinge")->Owner();
    EXPECT_EQ(hinge.GetComponent<Hinge>()->mass, 3);
    EXPECT_EQ(hinge.Tag(), "Player");
    EXPECT_FALSE(front->Find("Frame")->Owner().ActiveSelf());
    // Inner references of the template point into this copy.
    EXPECT_EQ(hinge.GetComponent<Hinge>()->body.Get(), front->Owner().GetComponent<Body>());
    EXPECT_EQ(front->Owner().GetComponent<Body>()->partner.Get(),
              front->Owner().GetComponent<Body>());
    // The variant's own override, and a component added where it is placed.
    EXPECT_EQ(back->Owner().GetComponent<Body>()->mass, 50);
    // This Hinge was added to the door's root where it is placed. It is a different component from
    // the one on Frame/Hinge, checked next, which keeps the template's mass of 1 because the
    // override to 3 belongs to Front alone.
    EXPECT_EQ(back->Owner().GetComponent<Hinge>()->mass, 9);
    EXPECT_EQ(back->Find("Frame/Hinge")->Owner().GetComponent<Hinge>()->mass, 1);
    // The house's references reach into the placed templates.
    Body* houseBody = house.Value()->GetComponent<Body>();
    // The reference is resolved after the door has been placed, so it reaches the object inside
    // Front's copy, two levels below the placement.
    EXPECT_EQ(houseBody->target.Get(), &hinge.GetTransform());
    EXPECT_EQ(houseBody->partner.Get(), back->Owner().GetComponent<Body>());

    // The stored template itself is untouched.
    auto door = db.LoadTemplate("templates/Door");
    ASSERT_TRUE(door);
    // The placements set 3 and 50 on their copies. Had an override been written to the shared
    // tree, the original 1 and 10 would be gone and later placements would start from the wrong
    // values.
    EXPECT_EQ(door.Value()->GetTransform().Find("Frame/Hinge")->Owner().GetComponent<Hinge>()->mass,
              1);
    EXPECT_EQ(door.Value()->GetComponent<Body>()->mass, 10);
}

// A scene has no single root, so a path in it begins with the name of one of its roots, as in
// Ground/Patch. In a template, paths begin below the root.
TEST_F(SceneFiles, ScenesHaveSeveralRootsAndPathsStartAtOne) {
    Write("scenes/Yard.json", R"({"roots": [
      {"name": "Camera", "components": [{"type": "Body", "other": {"ref": "Ground/Patch"},
                                         "material": {"asset": "materials/Oak"}}]},
      {"name": "Ground", "children": [{"name": "Patch", "components": [
        {"type": "Body", "material": {"asset": "materials/Oak"}}]}]},
      {"template": "templates/Crate"}
    ]})");
    auto scene = db.BuildScene("Yard");
    ASSERT_TRUE(scene) << scene.ErrorMessage();
    const auto& roots = scene.Value()->Roots();
    // The roots keep the order of the file, which the indices below rely on.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Owner().Name(), "Camera");
    EXPECT_EQ(roots[2]->Owner().Name(), "Crate");
    Body* camera = roots[0]->Owner().GetComponent<Body>();
    SceneObject* patch = scene.Value()->Find("Ground/Patch");
    ASSERT_NE(patch, nullptr);
    // Camera comes before Ground in the file, so this reference too points forward to an object
    // built later.
    EXPECT_EQ(camera->other.Get(), patch);
    // Shared assets: both name the same material and hold the same object.
    EXPECT_TRUE(camera->material);
    EXPECT_EQ(camera->material, patch->GetComponent<Body>()->material);
    // The copy of a template placed at the root keeps its inner references inside itself.
    Body* crate = roots[2]->Owner().GetComponent<Body>();
    EXPECT_EQ(crate->partner.Get(), crate);
    // The crate names the material in its own template file, and the scene names it in another;
    // both still get the one shared object.
    EXPECT_EQ(crate->material, camera->material);
}

// The depth of children is checked apart from the depth of the JSON. Each level here adds an
// object and an array, so 300 levels make 601 nested values: below the parser's limit of 1024, but
// above the 256 levels allowed for children. The refusal therefore comes from the scene reader,
// and it names the root, /, as the place.
TEST_F(SceneFiles, NestingTooDeepIsRefusedNotRecursedInto) {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 300; ++i) deep += "]}";
    Write("templates/Deep.json", deep);
    auto loaded = db.LoadTemplate("templates/Deep");
    ASSERT_FALSE(loaded);
    ExpectSays(loaded.ErrorMessage(), {"Deep.json: /: children nest more than 256 levels"}, "Deep");
}

}  // namespace
}  // namespace serialtest
