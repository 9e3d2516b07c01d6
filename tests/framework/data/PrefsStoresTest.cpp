/*
 * Runs the same expectations against the plain and the protected store through their common
 * interface, so that callers can exchange one for the other. Loops take a flag for the store kind
 * and empty the shared preference store, so cases do not see each other's entries. Where the two
 * differ, in the companion entries, the flag itself is the expected value. The last tests cover
 * text that cannot be converted and keys that are no enum member.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "DataFixture.h"

using dravent::IPrefsManager;
using game::PrefsKey;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A type of the test's own, with a text and a list, to show that Set and Get work for any type
// with JSON conversions and not just the engine's. The comparison is needed by EXPECT_EQ.
struct SaveSlot {
    std::string name;
    std::vector<int> levels;
    bool operator==(const SaveSlot&) const = default;
};
// Defines the JSON conversions as free functions. They must stand in the same namespace as
// SaveSlot, because the library finds them by argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveSlot, name, levels)

class PrefsStoresTest : public datatest::DataFixture {
protected:
    // Both stores behave alike wherever the protected one's check passes.
    std::unique_ptr<IPrefsManager> Make(bool isProtected) {
        if (isProtected) return std::make_unique<dravent::EncryptedPrefs>(Protected());
        return std::make_unique<dravent::DefaultPrefsManager>(Plain());
    }
};

// Each case checks the written key, a missing key with a default, and for the simple types a
// missing key without one, which gives 0 or an empty text. The string case holds quotes and a
// character beyond ASCII, which must come back byte for byte.
TEST_F(PrefsStoresTest, ValuesReadBackAndMissingOnesGiveTheDefault) {
    const struct {
        const char* name;
        std::function<void(IPrefsManager&)> write;
        std::function<void(IPrefsManager&)> expect;
    } cases[] = {
        {"int", [](IPrefsManager& s) { s.SetInt(PrefsKey::Level_d_int, -7); },
         [](IPrefsManager& s) {
             EXPECT_EQ(s.GetInt(PrefsKey::Level_d_int, 99), -7);
             EXPECT_EQ(s.GetInt(PrefsKey::BackgroundIndex_d_int, 99), 99);
             EXPECT_EQ(s.GetInt(PrefsKey::BackgroundIndex_d_int), 0);
         }},
        {"float", [](IPrefsManager& s) { s.SetFloat(PrefsKey::VolumeMusic_d_float, 0.1f); },
         [](IPrefsManager& s) {
             EXPECT_EQ(s.GetFloat(PrefsKey::VolumeMusic_d_float, 9), 0.1f);
             EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float, 9), 9);
             EXPECT_EQ(s.GetFloat(PrefsKey::VolumeSound_d_float), 0);
         }},
        {"string",
         [](IPrefsManager& s) { s.SetString(PrefsKey::Level_d_int, "h\xc3\xa9llo \"x\""); },
         [](IPrefsManager& s) {
             EXPECT_EQ(s.GetString(PrefsKey::Level_d_int, "d"), "h\xc3\xa9llo \"x\"");
             EXPECT_EQ(s.GetString(PrefsKey::BackgroundIndex_d_int, "d"), "d");
             EXPECT_EQ(s.GetString(PrefsKey::BackgroundIndex_d_int), "");
         }},
        {"JSON",
         [](IPrefsManager& s) {
             s.Set(PrefsKey::Level_d_int, engine::Vec3(1, -2, 0.5f));
             s.Set(PrefsKey::BackgroundIndex_d_int, SaveSlot{"a", {3, 4}});
         },
         [](IPrefsManager& s) {
             EXPECT_EQ(s.Get<engine::Vec3>(PrefsKey::Level_d_int), engine::Vec3(1, -2, 0.5f));
             EXPECT_EQ(s.Get(PrefsKey::BackgroundIndex_d_int, SaveSlot{}), (SaveSlot{"a", {3, 4}}));
             EXPECT_EQ(s.Get(PrefsKey::MusicVolume_d_float, SaveSlot{"d", {}}),
                       (SaveSlot{"d", {}}));
         }},
    };
    // A protected store picks its table key itself, and reading must work whichever one it took,
    // so no case looks at the companions.
    for (const bool isProtected : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(isProtected ? "protected " : "plain ") + c.name);
            Raw().DeleteAll();
            auto store = Make(isProtected);
            c.write(*store);
            c.expect(*store);
            // A store made later reads what an earlier one wrote: the values are all in the
            // preference store.
            c.expect(*Make(isProtected));
        }
    }
    EXPECT_THAT(errors, IsEmpty());
}

// Protection adds entries but leaves the value readable: 12 stays an int, 0.5 a float, and the
// list the compact text "[1,2]". Both stores therefore use the same value entry for a key.
TEST_F(PrefsStoresTest, ValuesAreStoredAsTheyAreUnderTheMemberName) {
    for (const bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "plain");
        Raw().DeleteAll();
        auto store = Make(isProtected);
        store->SetInt(PrefsKey::Level_d_int, 12);
        store->SetFloat(PrefsKey::VolumeSound_d_float, 0.5f);
        store->Set(PrefsKey::BackgroundIndex_d_int, std::vector<int>{1, 2});
        EXPECT_EQ(Raw().GetInt("Level_d_int", -1), 12);
        EXPECT_EQ(Raw().GetFloat("VolumeSound_d_float", -1), 0.5f);
        EXPECT_EQ(Raw().GetString("BackgroundIndex_d_int"), "[1,2]");
        // The flag is the expectation: the companions exist exactly when the protected store wrote
        // the value.
        EXPECT_EQ(Raw().HasKey("Level_d_int_encryption_check"), isProtected);
        EXPECT_EQ(Raw().HasKey("Level_d_int_used_key"), isProtected);
    }
}

// The protected store must remove its two companions along with the value. The plain store must
// leave entries with those names alone, as it did not write them, and neither may touch the second
// key.
TEST_F(PrefsStoresTest, DeleteKeyRemovesTheKeysOwnEntriesOnly) {
    const char* kEntries[] = {"Level_d_int", "Level_d_int_encryption_check",
                              "Level_d_int_used_key"};
    for (const bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "plain");
        Raw().DeleteAll();
        auto store = Make(isProtected);
        store->SetInt(PrefsKey::Level_d_int, 3);
        store->SetInt(PrefsKey::BackgroundIndex_d_int, 4);
        // The plain store has no companions of its own: these stand for foreign entries.
        if (!isProtected) {
            Raw().SetString(kEntries[1], "x");
            Raw().SetInt(kEntries[2], 1);
        }
        // Makes sure there is something to delete, or the checks after it would pass for a store
        // that never wrote.
        ASSERT_TRUE(store->HasKey(PrefsKey::Level_d_int));
        store->DeleteKey(PrefsKey::Level_d_int);
        EXPECT_FALSE(store->HasKey(PrefsKey::Level_d_int));
        EXPECT_FALSE(Raw().HasKey(kEntries[0]));
        EXPECT_EQ(Raw().HasKey(kEntries[1]), !isProtected);
        EXPECT_EQ(Raw().HasKey(kEntries[2]), !isProtected);
        EXPECT_EQ(store->GetInt(PrefsKey::Level_d_int, -1), -1);
        EXPECT_EQ(store->GetInt(PrefsKey::BackgroundIndex_d_int, -1), 4);
    }
}

// Clear works on the whole preference store, not just on the entries of game keys. The "Tutorial"
// entry, written past the store, therefore has to disappear too.
TEST_F(PrefsStoresTest, ClearEmptiesThePreferenceStoreWhoeverWroteIt) {
    for (const bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "plain");
        auto store = Make(isProtected);
        store->SetInt(PrefsKey::Level_d_int, 3);
        Raw().SetInt("Tutorial", 1);
        store->Clear();
        EXPECT_FALSE(Raw().HasKey("Tutorial"));
        EXPECT_FALSE(store->HasKey(PrefsKey::Level_d_int));
    }
}

// The caller's default is for a missing entry only. If text is present but does not convert, the
// result is an empty Vec3 and not the fallback (9, 9, 9), and one error names the key and the
// problem. Reading a missing entry without a default counts as converting text that is not JSON,
// so it logs as well.
TEST_F(PrefsStoresTest, TextThatIsNotTheTypeIsLoggedAndGivesTheTypesDefault) {
    const engine::Vec3 fallback(9, 9, 9);
    const struct {
        const char* name;
        const char* stored;  // under Level_d_int; null: nothing
        bool withDefault;
        engine::Vec3 expected;
        const char* logged;  // part of the one error; null: none
    } cases[] = {
        {"not JSON, no default", "level five", false, {}, "invalid JSON text"},
        {"not JSON, with a default", "level five", true, {}, "invalid JSON text"},
        {"another shape", R"({"x":1})", true, {}, "missing the field \"y\""},
        {"nothing stored, with a default", nullptr, true, fallback, nullptr},
        {"nothing stored, no default", nullptr, false, {}, "invalid JSON text"},
    };
    // Through either store: the protected one's check passes for text it wrote itself.
    for (const bool isProtected : {false, true}) {
        // The store is kept for all cases, while the entries and the error list are reset for
        // each.
        auto store = Make(isProtected);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (isProtected ? ", protected" : ", plain"));
            Raw().DeleteAll();
            if (c.stored) store->SetString(PrefsKey::Level_d_int, c.stored);
            // Cleared after the write, so that the single error counted below can come only from
            // the read.
            errors.clear();
            const engine::Vec3 read = c.withDefault
                                          ? store->Get(PrefsKey::Level_d_int, fallback)
                                          : store->Get<engine::Vec3>(PrefsKey::Level_d_int);
            EXPECT_EQ(read, c.expected);
            if (!c.logged) {
                EXPECT_THAT(errors, IsEmpty());
                continue;
            }
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], HasSubstr("Level_d_int"));
            EXPECT_THAT(errors[0], HasSubstr(c.logged));
        }
    }
}

// A number outside the enum has no name to store under. Writing must refuse it and not fall back
// to an entry with an empty name, which the raw check on "" would reveal.
TEST_F(PrefsStoresTest, AValueThatIsNoMemberIsRefusedWithAMessage) {
    const auto stray = static_cast<PrefsKey>(99);
    for (const bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "plain");
        Raw().DeleteAll();
        errors.clear();
        auto store = Make(isProtected);
        store->SetInt(stray, 5);
        EXPECT_EQ(store->GetInt(stray, -1), -1);
        EXPECT_FALSE(store->HasKey(stray));
        EXPECT_FALSE(Raw().HasKey(""));
        // Only the first message is compared, because the write, the read and HasKey may each
        // report the key.
        ASSERT_FALSE(errors.empty());
        EXPECT_THAT(errors[0], HasSubstr("99 is not a member of PrefsKey"));
    }
}

}  // namespace
