/*
 * Tests the service that owns the preference stores: its single instance, the mapping from keys
 * and names to stores, the conversion of stored values to text, and where the protected store's
 * settings are found. The fixture tests call UseAssets before creating the service when they need
 * its settings, because a service that finds no assets folder logs an error. The settings test
 * builds its own world for each case, since the modules present are what it varies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Scene.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/data/DataManager.h"
#include "framework/data/RegisterDataComponents.h"
#include "game/contracts/DataContainer.h"

using dravent::DataManager;
using dravent::IPrefsManager;
using game::PrefsKey;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class DataManagerTest : public datatest::DataFixture {
protected:
    DataManager& MakeDataManager() { return Make("DataManager").AddComponent<DataManager>(); }
};

// The second component is still alive when it is added and goes away only with the first frame, so
// the test holds it by a Ref and looks at it after Frames(1). The instance must stay the first one
// throughout, and become null once its owner is destroyed.
TEST_F(DataManagerTest, TheFirstIsTheInstanceAndSurvivesSceneLoadsASecondRemovesItself) {
    UseAssets();
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager& first = MakeDataManager();
    EXPECT_EQ(DataManager::Instance(), &first);

    engine::Ref<engine::SceneObject> second(&MakeDataManager().Owner());
    Frames(1);
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    EXPECT_EQ(DataManager::Instance(), &first);

    // The Ref turns false if the object is destroyed, so it shows survival without touching a
    // dangling reference.
    engine::Ref<DataManager> kept(&first);
    world.LoadScene(std::make_unique<engine::Scene>("Game"));
    Frames(2);
    EXPECT_TRUE(kept);
    EXPECT_EQ(DataManager::Instance(), &first);

    world.DestroyImmediate(&first.Owner());
    EXPECT_EQ(DataManager::Instance(), nullptr);
    EXPECT_THAT(errors, IsEmpty());
}

// Walks the enum's own entries, so a key added later is tested too. The keys map to the plain
// store, and a number that is no member, such as 99, gives null instead of a fallback store.
TEST_F(DataManagerTest, EveryKeyIsMappedToTheStoreItsNameChooses) {
    UseAssets();
    DataManager& data = MakeDataManager();
    for (const engine::EnumEntry& member : engine::EnumTraits<PrefsKey>::Entries()) {
        SCOPED_TRACE(member.name);
        EXPECT_EQ(data.GetManager(static_cast<PrefsKey>(member.value)),
                  &data.DefaultPrefsManager());
    }
    EXPECT_EQ(data.GetManager(static_cast<PrefsKey>(99)), nullptr);
    // Both stores must use the service's converter, so that JSON written by either has the same
    // form. Addresses are compared, since an equal but separate converter would not do.
    EXPECT_EQ(&data.DefaultPrefsManager().JsonConverter(), &data.DefaultJsonConverter());
    EXPECT_EQ(&data.EncryptedPrefsManager().JsonConverter(), &data.DefaultJsonConverter());
}

// A lookup by name works without the service, by making a store on the world's preferences. Once
// the service exists, the same names must give its own stores, which the comparison of addresses
// shows.
TEST_F(DataManagerTest, StoresByNameAreTheServicesOwnOrNewOnes) {
    UseAssets();
    // Tells for each name whether the store has the expected concrete type. A null result also
    // gives false, because dynamic_cast of null is null.
    const auto kinds = [] {
        const auto encrypted = DataManager::GetManager(DataManager::kEncryptedPrefsManagerName);
        const auto plain = DataManager::GetManager(DataManager::kDefaultPrefsManagerName);
        return std::pair{dynamic_cast<dravent::EncryptedPrefs*>(encrypted.get()) != nullptr,
                         dynamic_cast<dravent::DefaultPrefsManager*>(plain.get()) != nullptr};
    };
    // Before the service exists: new stores on the world's preferences.
    EXPECT_EQ(kinds(), std::pair(true, true));
    // The store made here is temporary, but its entries stay in the world's preferences. The
    // service's protected store therefore reads the 6 back further down, and its check passes
    // because both use the same settings.
    DataManager::GetManager(DataManager::kEncryptedPrefsManagerName)
        ->SetInt(PrefsKey::Level_d_int, 6);

    DataManager& data = MakeDataManager();
    EXPECT_EQ(DataManager::GetManager(DataManager::kEncryptedPrefsManagerName).get(),
              &data.EncryptedPrefsManager());
    EXPECT_EQ(DataManager::GetManager(DataManager::kDefaultPrefsManagerName).get(),
              &data.DefaultPrefsManager());
    EXPECT_EQ(data.EncryptedPrefsManager().GetInt(PrefsKey::Level_d_int, -1), 6);
    // Names must match exactly: an empty text, a type name or a path with a prefix gives null and
    // logs nothing.
    for (const char* other : {"", "DefaultPrefsManager", "_dataManager.defaultPrefsManager"})
        EXPECT_EQ(DataManager::GetManager(other), nullptr) << other;
    EXPECT_THAT(errors, IsEmpty());
}

// The type text decides how the entry is read, not the suffix of the key, so one key can serve all
// cases. A bool is true only for a stored 1: a 2 or a missing entry gives "false". A type outside
// the simple ones is handed out as its stored JSON, and is empty but still marked as JSON when
// nothing is stored.
TEST_F(DataManagerTest, KeyValuesAsTextForEachType) {
    UseAssets();
    auto store = Plain();
    const struct {
        const char* type;
        std::function<void()> write;  // under Level_d_int
        const char* value;
        bool json;
    } cases[] = {
        {"int", [&] { store.SetInt(PrefsKey::Level_d_int, -12); }, "-12", false},
        {"Int", [&] { store.SetInt(PrefsKey::Level_d_int, 7); }, "7", false},
        {"float", [&] { store.SetFloat(PrefsKey::Level_d_int, 0.1f); }, "0.1", false},
        {"Float", [&] { store.SetFloat(PrefsKey::Level_d_int, 3); }, "3", false},
        {"bool", [&] { store.SetInt(PrefsKey::Level_d_int, 1); }, "true", false},
        {"Bool", [&] { store.SetInt(PrefsKey::Level_d_int, 2); }, "false", false},
        {"bool", [&] { Raw().DeleteAll(); }, "false", false},
        {"string", [&] { store.SetString(PrefsKey::Level_d_int, "raw text"); }, "raw text", false},
        {"Vec3", [&] { store.Set(PrefsKey::Level_d_int, engine::Vec3(1, 2, 3)); },
         R"({"x":1.0,"y":2.0,"z":3.0})", true},
        {"Vec3", [&] { Raw().DeleteAll(); }, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        c.write();
        std::string value = "old";
        // Both outputs start with a wrong value, so a case passes only if ValueText writes them
        // even when the result is empty or false.
        bool json = !c.json;
        DataManager::ValueText(store, PrefsKey::Level_d_int, c.type, value, json);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(json, c.json);
    }

    // Through the key's own name and store.
    MakeDataManager().DataContainer().SetLevel(5);
    std::string value;
    bool json = true;
    EXPECT_TRUE(DataManager::GetKeyValue(PrefsKey::Level_d_int, value, json));
    EXPECT_EQ(value, "5");
    EXPECT_FALSE(json);
    // A failed lookup must also clear the text, or the "5" from the call before would remain.
    EXPECT_FALSE(DataManager::GetKeyValue(static_cast<PrefsKey>(99), value, json));
    EXPECT_EQ(value, "");
    EXPECT_THAT(errors, IsEmpty());
}

// The database's folder takes precedence over the application's, and there is no second try: in
// the last case the application's folder is good, yet the missing file in the database's folder
// still stops protection. Without settings the service is still created and its plain store works.
TEST(DataManagerSettingsTest, SettingsComeFromTheAssetsFolderAndWithoutThemOnlyProtectionStops) {
    const std::string shipped = datatest::ShippedAssets().string();
    const struct {
        const char* name;
        const char* appAssets;       // null: no application module
        const char* databaseAssets;  // null: no asset database
        const char* logged;          // null: the settings are read
    } cases[] = {
        {"the application's folder", shipped.c_str(), nullptr, nullptr},
        {"the database's folder first", "no/such/assets", shipped.c_str(), nullptr},
        {"no assets folder known", nullptr, nullptr, "No assets folder is known"},
        {"no settings file", "no/such/assets", nullptr,
         "no/such/assets/settings/ProtectedPrefs.json"},
        {"no settings file in the database's folder", shipped.c_str(), "no/such/db",
         "no/such/db/settings/ProtectedPrefs.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.Log().SetStderrLevel(engine::LogType::Exception);
        std::vector<std::string> logged;
        // Attached before the service is created, since the message about the settings must be
        // caught as well.
        world.Log().OnMessage().Add([&](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) logged.push_back(m.text);
        });
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        if (c.appAssets) {
            engine::AppOptions options;
            options.assetsDir = c.appAssets;
            world.AddModule<engine::Application>(options);
        }
        if (c.databaseAssets) world.AddModule<engine::AssetDatabase>(c.databaseAssets);
        DataManager& data = world.CreateObject("DataManager").AddComponent<DataManager>();
        // With settings this value is stored. Without them the write is refused and logs the
        // second of the two expected errors, while the plain write after it adds none.
        data.EncryptedPrefsManager().SetInt(PrefsKey::Level_d_int, 3);
        data.DataContainer().SetBackgroundIndex(4);
        EXPECT_EQ(data.DataContainer().BackgroundIndex(), 4) << "the plain store always works";
        if (!c.logged) {
            EXPECT_THAT(logged, IsEmpty());
            EXPECT_EQ(data.EncryptedPrefsManager().GetInt(PrefsKey::Level_d_int, -1), 3);
            continue;
        }
        ASSERT_EQ(logged.size(), 2u) << "the settings, then the refused write";
        EXPECT_THAT(logged[0], HasSubstr(c.logged));
        EXPECT_THAT(logged[0], HasSubstr("will not save anything"));
        EXPECT_THAT(logged[1], HasSubstr("did not save Level_d_int"));
        // A refused write must leave no entry behind, not even one without a check.
        EXPECT_FALSE(data.EncryptedPrefsManager().HasKey(PrefsKey::Level_d_int));
    }
}

// Scene files name components by text, so the registered name has to be "DataManager" and its
// create function must yield that very type.
TEST_F(DataManagerTest, RegisteredForSceneFiles) {
    dravent::RegisterDataComponents(world);
    const engine::ComponentType* type = world.Components().Find("DataManager");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(dynamic_cast<DataManager*>(type->create().get()), nullptr);
}

}  // namespace
