/*
 * Gives the serial tests a world with an asset database rooted in a folder, plus small component
 * and asset types to read and write. The constructor registers those types before a test body
 * runs, so files that name them can be loaded straight away. A test either writes its own files
 * into a fresh temporary folder, which is deleted afterwards, or reads a checked-in folder that is
 * left alone. Reflection ties the types to the files: each Reflect pairs a key with the member
 * that holds its value.
 */
#pragma once
// A world with an asset database on a fresh folder, and the component and asset types the
// serial tests read and write.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/serial/AssetDatabase.h"
#include "support/WorldFixture.h"

namespace serialtest {

using namespace engine;

// The gap between 0 and 5 is useful to the tests: a number such as 3 fits the underlying type but
// names no enumerator, and must be rejected.
enum class Kind { Light = 0, Heavy = 5 };

// A plain struct, not an Object, so it is stored by value inside Body::path and reflected as a
// nested element.
struct Waypoint {
    Vec3 offset{0};
    Ref<Transform> anchor;
    void Reflect(FieldVisitor& v) {
        Field(v, "offset", offset);
        Field(v, "anchor", anchor);
    }
};

// An inline asset kind, made by the "box" maker.
class FakeMesh : public Object {
public:
    Vec3 size{1};
};

// A reflected asset kind, shared by name.
class FakeMaterial : public Object {
public:
    Color tint = Color::White();
    float shininess = 0;
    // A reference from one asset to another, so reading a material can involve a mesh as well.
    Ref<FakeMesh> preview;
    void Reflect(FieldVisitor& v) {
        Field(v, "tint", tint);
        Field(v, "shininess", shininess);
        Field(v, "preview", preview);
    }
};

// One field of every kind.
class Body : public Component {
    ENGINE_COMPONENT(Body)
public:
    bool sleeping = false;
    int count = 0;
    uint32_t mask = 0;
    float mass = 1;
    double weight = 0;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Rect area;
    Kind kind = Kind::Light;
    Ref<Transform> target;
    Ref<Body> partner;
    Ref<SceneObject> other;
    Ref<FakeMaterial> material;
    Ref<FakeMesh> mesh;
    std::vector<Waypoint> path;
    std::vector<int> numbers;
    void Reflect(FieldVisitor& v) override {
        // The string is the key in the file and in error paths such as /components/0/mass.
        // Renaming one here breaks the test files that use it.
        Field(v, "sleeping", sleeping);
        Field(v, "count", count);
        Field(v, "mask", mask);
        Field(v, "mass", mass);
        Field(v, "weight", weight);
        Field(v, "label", label);
        Field(v, "v2", v2);
        Field(v, "v3", v3);
        Field(v, "v4", v4);
        Field(v, "turn", turn);
        Field(v, "tint", tint);
        Field(v, "area", area);
        Field(v, "kind", kind);
        Field(v, "target", target);
        Field(v, "partner", partner);
        Field(v, "other", other);
        Field(v, "material", material);
        Field(v, "mesh", mesh);
        Field(v, "path", path);
        Field(v, "numbers", numbers);
    }
};

// Shares the field name mass with Body and can point to one, which gives the tests a second
// component type to tell apart from the first.
class Hinge : public Component {
    ENGINE_COMPONENT(Hinge)
public:
    float mass = 1;
    Ref<Body> body;
    void Reflect(FieldVisitor& v) override {
        Field(v, "mass", mass);
        Field(v, "body", body);
    }
};

class SerialFixture : public enginetest::WorldFixture {
protected:
    // MakeFolder runs before any member exists, which is why it is static. Passing true marks the
    // folder for removal.
    SerialFixture() : SerialFixture(MakeFolder(), true) {}
    // On a folder of checked-in files (tests/data/serial) that the test must not remove.
    explicit SerialFixture(std::filesystem::path folder, bool temporary = false)
        : root(std::move(folder)), temporary(temporary), db(world.AddModule<AssetDatabase>(root)) {
        world.Components().Register<Body>();
        world.Components().Register<Hinge>();
        db.RegisterReflectedAsset<FakeMaterial>(".mat.json");
        // The maker reads its parameters through p and reports a bad one there under the
        // parameter's name. The Result it returns holds the mesh even after Fail has been called.
        db.RegisterMaker<FakeMesh>("box", [](MakeParams& p) -> Result<std::unique_ptr<FakeMesh>> {
            auto mesh = std::make_unique<FakeMesh>();
            p.Read("size", mesh->size);
            if (mesh->size.x <= 0) p.Fail("size", "a box needs a positive size");
            return mesh;
        });
    }
    ~SerialFixture() override {
        // The overload taking an error code does not throw on a file system error, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ignored;
        if (temporary) std::filesystem::remove_all(root, ignored);
    }

    // Writes an asset file under the fixture's folder ("templates/Door.json").
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that is destroyed at the end of the statement, so the text is
        // flushed and the file closed before a test loads it.
        std::ofstream(file) << text;
    }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "serial-test-XXXXXX");
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. On failure the test is marked as failed, but a path is still returned.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
        return pattern;
    }

    // Each part must stand in the message.
    static void ExpectSays(const std::string& message, const std::vector<const char*>& parts,
                           const std::string& what) {
        for (const char* part : parts)
            EXPECT_NE(message.find(part), std::string::npos)
                << what << ": \"" << part << "\" not in:\n"
                << message;
    }

    static std::filesystem::path DataFolder() {
        return std::filesystem::path(CRANEHOUSE_TEST_DATA) / "serial";
    }

    // Must stay declared before db: members are initialised in declaration order, and db's
    // initialiser passes root to the database.
    std::filesystem::path root;
    bool temporary;
    AssetDatabase& db;
};

}  // namespace serialtest

// Stands outside the namespace and so names Kind in full. The names and numbers must match the
// enum; error messages list them as "Light = 0, Heavy = 5".
ENGINE_ENUM(serialtest::Kind, (Light, 0), (Heavy, 5))
