/*
 * Tests how the protected store guards a value with two companion entries, one holding a digest
 * and one the index of the table key used for it. Tests write through the store, change the raw
 * entries underneath, and read again: a value whose check fails reads as the caller's default.
 * Other tests fix the text that is digested, the precision of floats, and the behaviour without
 * settings. The table key is picked anew on writing, so tests read the index back instead of
 * expecting a certain one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "DataFixture.h"
#include "engine/prefs/Md5.h"

using game::PrefsKey;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

constexpr const char* kValue = "Level_d_int";
// The companion names are the key's name plus a fixed suffix. Changing a suffix would separate
// existing values from their checks, and they would then read as defaults.
constexpr const char* kCheck = "Level_d_int_encryption_check";
constexpr const char* kUsedKey = "Level_d_int_used_key";

class EncryptedPrefsTest : public datatest::DataFixture {};

// Each case changes one part of a valid entry group. An index outside the table, such as 10 or -1,
// must fail the check like a wrong digest, without reading past the table. A failed read neither
// logs an error nor deletes anything, so HasKey stays true although GetInt gives the default.
TEST_F(EncryptedPrefsTest, AlteredEntriesReadAsTheDefault) {
    const struct {
        const char* name;
        std::function<void(engine::PrefsStore&)> tamper;
        int32_t expected;  // with 42 written and -1 as the default
    } cases[] = {
        {"untouched", [](engine::PrefsStore&) {}, 42},
        {"value changed", [](engine::PrefsStore& s) { s.SetInt(kValue, 43); }, -1},
        {"value and check changed, check without the table key",
         [](engine::PrefsStore& s) {
             s.SetInt(kValue, 9999);
             s.SetString(kCheck, engine::Md5Hex("9999").Value());
         },
         -1},
        {"check removed", [](engine::PrefsStore& s) { s.DeleteKey(kCheck); }, -1},
        {"check of another type", [](engine::PrefsStore& s) { s.SetInt(kCheck, 1); }, -1},
        {"table index moved",
         [](engine::PrefsStore& s) { s.SetInt(kUsedKey, (s.GetInt(kUsedKey) + 1) % 10); }, -1},
        {"table index past the table", [](engine::PrefsStore& s) { s.SetInt(kUsedKey, 10); }, -1},
        {"table index negative", [](engine::PrefsStore& s) { s.SetInt(kUsedKey, -1); }, -1},
        {"value stored as another type", [](engine::PrefsStore& s) { s.SetString(kValue, "42"); },
         -1},
    };
    auto store = Protected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One store serves all cases, so the entries of the case before have to go first.
        Raw().DeleteAll();
        store.SetInt(PrefsKey::Level_d_int, 42);
        c.tamper(Raw());
        EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int, -1), c.expected);
        // The entries are left as they are.
        EXPECT_TRUE(Raw().HasKey(kValue));
        EXPECT_TRUE(store.HasKey(PrefsKey::Level_d_int));
    }
    EXPECT_THAT(errors, IsEmpty()) << "a failed check is not an error";
}

// The digest is of type, private key, table key and value text, in that order, joined by the
// separator: saves made by earlier builds depend on it.
TEST_F(EncryptedPrefsTest, TheCheckIsTheDigestOfTypeKeysAndValueInOrder) {
    auto settings = datatest::ShippedSettings();
    // Stops here if the settings did not load, because the reference below needs a value.
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    const auto& k = settings.Value();
    auto store = Protected();
    const struct {
        const char* type;
        std::function<void()> write;
        const char* valueText;
    } cases[] = {
        {"int", [&] { store.SetInt(PrefsKey::Level_d_int, -42); }, "-42"},
        {"string", [&] { store.SetString(PrefsKey::Level_d_int, "forty two"); }, "forty two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Raw().DeleteAll();
        c.write();
        // The index is chosen when writing, so it is read back to rebuild the same digest. The two
        // assertions keep it within the table before it is used as a subscript.
        const int used = Raw().GetInt(kUsedKey);
        ASSERT_GE(used, 0);
        ASSERT_LT(used, static_cast<int>(k.keys.size()));
        // Rebuilds the digested text independently of the store. For the first case it is "int",
        // the private key, the chosen table key and "-42", with the separator between neighbouring
        // parts and none at the end.
        const std::string text = std::string(c.type) + k.separator + k.privateKey + k.separator +
                                 k.keys[used] + k.separator + c.valueText;
        EXPECT_EQ(Raw().GetString(kCheck), engine::Md5Hex(text).Value());
    }
}

TEST_F(EncryptedPrefsTest, EntriesCopiedToAnotherKeyOfTheSameTypeStillValidate) {
    // The check text holds the type and value, not the key: copying is not detected.
    auto store = Protected();
    store.SetInt(PrefsKey::Level_d_int, 42);
    // All three entries have to be copied together: the digest matches only with the table key it
    // was made with.
    Raw().SetInt("BackgroundIndex_d_int", Raw().GetInt(kValue));
    Raw().SetString("BackgroundIndex_d_int_encryption_check", Raw().GetString(kCheck));
    Raw().SetInt("BackgroundIndex_d_int_used_key", Raw().GetInt(kUsedKey));
    EXPECT_EQ(store.GetInt(PrefsKey::BackgroundIndex_d_int, -1), 42);

    // Under a key read as another type the type part differs and the check fails.
    store.SetString(PrefsKey::Level_d_int, "42");
    // The digest was made for "string" and "42", while reading a float puts another type name into
    // the check text, so the default -1 comes back.
    Raw().SetFloat("VolumeSound_d_float", 42);
    Raw().SetString("VolumeSound_d_float_encryption_check", Raw().GetString(kCheck));
    Raw().SetInt("VolumeSound_d_float_used_key", Raw().GetInt(kUsedKey));
    EXPECT_EQ(store.GetFloat(PrefsKey::VolumeSound_d_float, -1), -1);
}

// Writes the same text 40 times and collects the indices and digests seen. More than one index
// shows that the choice varies, and each write must read back whichever key was picked.
TEST_F(EncryptedPrefsTest, RewritingMayUseAnotherTableKeyAndStillReadsBack) {
    auto store = Protected();
    std::set<int32_t> indices;
    std::set<std::string> checks;
    for (int i = 0; i < 40; ++i) {
        store.SetString(PrefsKey::Level_d_int, "same");
        indices.insert(Raw().GetInt(kUsedKey, -1));
        checks.insert(Raw().GetString(kCheck));
        ASSERT_EQ(store.GetString(PrefsKey::Level_d_int, "default"), "same");
    }
    EXPECT_GT(indices.size(), 1u);
    // Type and value stay the same, so the digest can differ only through the table key. Equal
    // counts mean that each key gives its own digest and repeats it on reuse.
    EXPECT_EQ(checks.size(), indices.size()) << "one digest per table key";
    EXPECT_GE(*indices.begin(), 0);
    EXPECT_LE(*indices.rbegin(), 9);
}

TEST_F(EncryptedPrefsTest, FloatsAreCheckedToTheResolutionOfTheScale) {
    auto settings = datatest::ShippedSettings();
    ASSERT_TRUE(settings.Ok()) << settings.ErrorMessage();
    // The smallest difference the check can tell apart. With a scale of 1000, for example, it is
    // 0.001, and the written value 0.00325 scales to 3.25 and counts as 3. A stored 0.0035 scales
    // to 3.5 and still counts as 3, so the fraction is cut off, not rounded; 4.25 and 2.25 give
    // other whole numbers and fail.
    const float step = 1 / settings->floatScale;
    const float written = 3 * step + step / 4;
    const struct {
        const char* name;
        float stored;
        bool passes;
    } cases[] = {
        {"same float", written, true},
        {"same scaled whole number", 3 * step + step / 2, true},
        {"next whole number", 4 * step + step / 4, false},
        {"previous whole number", 2 * step + step / 4, false},
    };
    auto store = Protected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetFloat(PrefsKey::VolumeSound_d_float, written);
        Raw().SetFloat("VolumeSound_d_float", c.stored);
        // A passing read returns the float now in the store, not the one written, so a change
        // within the same step comes through.
        EXPECT_EQ(store.GetFloat(PrefsKey::VolumeSound_d_float, -1), c.passes ? c.stored : -1);
    }
}

TEST_F(EncryptedPrefsTest, JsonValuesAreProtectedStrings) {
    auto store = Protected();
    store.Set(PrefsKey::Level_d_int, std::vector<int>{1, 2, 3});
    EXPECT_EQ(store.Get<std::vector<int>>(PrefsKey::Level_d_int), (std::vector<int>{1, 2, 3}));
    // The new text is valid JSON of the right shape, so only the check can reject it. The default
    // is returned before any conversion, which is why no error is logged.
    Raw().SetString(kValue, "[1,2,4]");
    EXPECT_EQ(store.Get(PrefsKey::Level_d_int, std::vector<int>{7}), std::vector<int>{7});
    EXPECT_THAT(errors, IsEmpty());
}

// A store built from an error refuses ints, floats and strings alike. Each refused write logs one
// message with the key's name and the reason the settings failed, hence three errors for three
// writes.
TEST_F(EncryptedPrefsTest, WithoutSettingsNothingIsStoredAndEveryWriteSaysWhy) {
    auto store = Protected(engine::Error{"settings/ProtectedPrefs.json: the field is missing"});
    EXPECT_FALSE(store.IsUsable());
    store.SetInt(PrefsKey::Level_d_int, 1);
    store.SetFloat(PrefsKey::VolumeSound_d_float, 1);
    store.SetString(PrefsKey::BackgroundIndex_d_int, "x");
    EXPECT_FALSE(Raw().HasKey(kValue));
    EXPECT_FALSE(Raw().HasKey("VolumeSound_d_float"));
    EXPECT_FALSE(Raw().HasKey("BackgroundIndex_d_int"));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("did not save Level_d_int"));
    EXPECT_THAT(errors[0], HasSubstr("settings/ProtectedPrefs.json"));

    // Entries a working store wrote earlier do not pass either: the secrets are unknown.
    Protected().SetInt(PrefsKey::Level_d_int, 5);
    EXPECT_EQ(store.GetInt(PrefsKey::Level_d_int, -1), -1);
}

}  // namespace
