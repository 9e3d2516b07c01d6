// Every kind of bad file fails with the file, the place in it and what was wrong, and leaves
// nothing half-built behind.
#include "SerialFixture.h"

namespace serialtest {
namespace {

// Runs on the checked-in data folder. The one-argument constructor leaves temporary false, so the
// fixture's destructor does not delete that folder.
class BadFiles : public SerialFixture {
protected:
    BadFiles() : SerialFixture(DataFolder()) {}
};

struct BadCase {
    const char* name;  // a template under tests/data/serial
    // Fragments the message must contain. Each is searched for from the start of the message, so
    // their order here is not checked.
    std::vector<const char*> says;
};

TEST_F(BadFiles, NameTheFileThePlaceAndTheFault) {
    // Paths such as /children/0/components/1/type count from zero: the second component of the
    // first child. The cycle case expects the place in both files, followed by the whole chain of
    // names back to where it began.
    const BadCase cases[] = {
        {"templates/BadSyntax", {"BadSyntax.json", "syntax error at line 3, column"}},
        {"templates/UnknownType",
         {"UnknownType.json", "/children/0/components/1/type", "unknown component type 'Bdy'",
          "did you mean Body"}},
        {"templates/UnknownField",
         {"UnknownField.json", "/components/0/mas", "Body has no field 'mas'", "did you mean",
          "mass"}},
        {"templates/WrongType",
         {"WrongType.json", "/children/2/components/0/mass", "expected a number",
          "got string \"heavy\""}},
        {"templates/WrongVector",
         {"/components/0/v3", "expected an array of 3 numbers", "got an array of 2"}},
        {"templates/BadEnum",
         {"/components/0/kind", "'Hevy' is not a serialtest::Kind", "did you mean Heavy"}},
        {"templates/BadEnumValue",
         {"/components/0/kind", "3 is not a value of serialtest::Kind (Light = 0, Heavy = 5)"}},
        {"templates/BadRef",
         {"BadRef.json", "/components/0/target", "'Frame/Hinge' names nothing",
          "'Frame' has no 'Hinge'"}},
        {"templates/MissingAsset",
         {"MissingAsset.json", "/components/0/material/asset", "no asset 'materials/Oac'",
          "Oac.mat.json does not exist", "did you mean Oak"}},
        {"templates/CycleA",
         {"CycleA.json", "/children/0/template", "CycleB.json", "/children/0/children/0/template",
          "includes itself: templates/CycleA -> templates/CycleB -> templates/CycleA"}},
        {"templates/MissingTemplate",
         {"MissingTemplate.json", "/children/0/template", "no template 'templates/Nowhere'",
          "Nowhere.json does not exist"}},
        {"templates/UnsafeName",
         {"UnsafeName.json", "/children/0/template", "'../../../etc/passwd'",
          "inside the assets folder"}},
        {"templates/BadMake",
         {"BadMake.json", "/components/0/mesh/sise", "'box' takes no parameter 'sise'",
          "did you mean size"}},
        {"templates/BadOverride",
         {"/children/0/overrides/./Hinge", "'.' has no Hinge component to override"}},
        {"templates/Nowhere", {"no template 'templates/Nowhere'"}},
        {"../outside", {"'../outside'", "inside the assets folder"}},
    };
    // One database serves the whole table, so a case runs after the failures of those above it. A
    // template that loads stops the loop, because there is no error message to read; a missing
    // fragment is reported and the loop goes on.
    for (const BadCase& c : cases) {
        auto loaded = db.LoadTemplate(c.name);
        ASSERT_FALSE(loaded) << c.name << " loaded";
        ExpectSays(loaded.ErrorMessage(), c.says, c.name);
    }
}

TEST_F(BadFiles, AFailedLoadLeavesNothingBehind) {
    // CycleA and CycleB include each other. Had the failed load kept a half-built CycleA, the load
    // of CycleB below could find it and succeed instead of meeting the cycle again.
    ASSERT_FALSE(db.LoadTemplate("templates/CycleA"));
    // Neither the failed file nor the one it included is kept as if it had loaded.
    auto again = db.LoadTemplate("templates/CycleB");
    ASSERT_FALSE(again);
    EXPECT_NE(again.ErrorMessage().find("includes itself"), std::string::npos);

    // The faulty field lies under /roots/1, the second root, so the first root comes before the
    // fault in the file. The object count taken here shows whether anything from it reached the
    // active scene.
    const size_t before = world.ActiveScene().ObjectCount();
    auto scene = db.LoadScene("HalfGood");
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.ErrorMessage().find("HalfGood.json: /roots/1/children/0/components/0/mass"),
              std::string::npos)
        << scene.ErrorMessage();
    EXPECT_FALSE(world.HasPendingScene());
    // A frame is run before counting again, so that a scene waiting to be switched in would show
    // up in the count.
    Frames(1);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), before);
    EXPECT_EQ(world.FindObject("Fine"), nullptr);
}

TEST_F(BadFiles, AssetsOfTheWrongKindOrWithoutALoader) {
    // The name resolves to an existing asset of another type, so the message must give both the
    // type found and the type asked for.
    auto wrongKind = db.Load<FakeMesh>("materials/Oak");
    ASSERT_FALSE(wrongKind);
    EXPECT_NE(wrongKind.ErrorMessage().find("is a serialtest::FakeMaterial, not a "
                                            "serialtest::FakeMesh"),
              std::string::npos)
        << wrongKind.ErrorMessage();
    // Asking for a component type by a template's name looks for that component on the template's
    // root, and Plain has no Hinge there.
    auto noComponent = db.Load<Hinge>("templates/Plain");
    ASSERT_FALSE(noComponent);
    EXPECT_NE(noComponent.ErrorMessage().find("has no serialtest::Hinge on its root"),
              std::string::npos)
        << noComponent.ErrorMessage();
}

}  // namespace
}  // namespace serialtest
