/*
 * Tests how a key's name is split into property, value type and store, which is what lets the
 * service find the right store and reader from the enum member alone. It needs no world, since the
 * parser is a static function on plain text. The second test applies the same parser to the game's
 * real keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/data/DataManager.h"

using dravent::DataManager;

namespace {

constexpr std::string_view kPlain = DataManager::kDefaultPrefsManagerName;
constexpr std::string_view kProtected = DataManager::kEncryptedPrefsManagerName;

// Two or three parts joined by underscores are accepted. Without a middle part, or with an unknown
// letter such as x, the plain store is chosen; e or E chooses the protected one. An empty type or
// a fourth part makes the name invalid, and all outputs come back empty.
TEST(KeyNameTest, MemberNamesSplitIntoPropertyTypeAndStore) {
    const struct {
        const char* name;
        bool ok;
        const char* property;
        const char* type;
        std::string_view store;
    } cases[] = {
        {"Level_d_int", true, "Level", "int", kPlain},
        {"Score_e_int", true, "Score", "int", kProtected},
        {"Score_E_float", true, "Score", "float", kProtected},
        {"Score_int", true, "Score", "int", kPlain},
        {"Score_x_Vec3", true, "Score", "Vec3", kPlain},
        // Only the first letter of the middle part chooses the store.
        {"Score_enc_string", true, "Score", "string", kProtected},
        {"Score", false, "", "", ""},
        {"Score_", false, "", "", ""},
        {"Score_e_", false, "", "", ""},
        {"A_b_c_int", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Left-overs from an earlier call must not survive a failed one.
        std::string property = "old", type = "old", store = "old";
        EXPECT_EQ(DataManager::ParseKeyString(c.name, property, type, store), c.ok);
        EXPECT_EQ(property, c.property);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(store, c.store);
    }
}

// Guards the enum itself: a new member with a malformed name, another store or another type fails
// here.
TEST(KeyNameTest, EveryGameKeyNamesThePlainStoreAndAType) {
    for (const engine::EnumEntry& member : engine::EnumTraits<game::PrefsKey>::Entries()) {
        SCOPED_TRACE(member.name);
        std::string property, type, store;
        ASSERT_TRUE(DataManager::ParseKeyString(member.name, property, type, store));
        EXPECT_EQ(store, kPlain);
        EXPECT_TRUE(type == "int" || type == "float") << type;
        // Putting the parts together again must give the full name, so nothing was lost in the
        // split.
        EXPECT_EQ(std::string(member.name), property + "_d_" + type);
    }
}

}  // namespace
