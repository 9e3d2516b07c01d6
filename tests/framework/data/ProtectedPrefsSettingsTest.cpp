/*
 * Tests reading the protected store's settings from JSON, both from text and from a file. One
 * valid object serves as the base, and each failing case spoils a single part of it, so the
 * reported problem can only come from that part. Error messages have to carry the file's name and
 * the field, since the store repeats them when it refuses to write.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "framework/data/ProtectedPrefsSettings.h"

using dravent::ProtectedPrefsSettings;
using ::testing::HasSubstr;

namespace {

// The smallest complete settings: a private key of 20 letters and digits, ten table keys of 8
// characters, a separator and a positive scale. The library turns the outer braces into an object
// because each element is a pair starting with a text, while the table keys become a list.
nlohmann::json Valid() {
    return {{"privateKey", "abcdefghij0123456789"},
            {"tableKeys",
             {"aaaaaaa1", "aaaaaaa2", "aaaaaaa3", "aaaaaaa4", "aaaaaaa5", "aaaaaaa6", "aaaaaaa7",
              "aaaaaaa8", "aaaaaaa9", "aaaaaaa0"}},
            {"separator", "\xf0\x9f\x94\x91"},
            {"floatScale", 1000}};
}

// Reads the real file in the assets folder, so a mistake made while editing it shows up here and
// not as a game that does not save.
TEST(ProtectedPrefsSettingsTest, TheShippedFileHoldsUsableSettings) {
    auto settings = datatest::ShippedSettings();
    ASSERT_TRUE(settings.Ok()) << settings.ErrorMessage();
    EXPECT_EQ(settings->privateKey.size(), ProtectedPrefsSettings::kPrivateKeyLength);
}

TEST(ProtectedPrefsSettingsTest, AValidTextGivesItsValues) {
    auto settings = ProtectedPrefsSettings::Parse(Valid().dump(), "test.json");
    ASSERT_TRUE(settings.Ok()) << settings.ErrorMessage();
    EXPECT_EQ(settings->privateKey, "abcdefghij0123456789");
    // The tenth and last table key, which shows that the list is read to its end and in order.
    EXPECT_EQ(settings->keys[9], "aaaaaaa0");
    EXPECT_EQ(settings->separator, "\xf0\x9f\x94\x91");
    EXPECT_EQ(settings->floatScale, 1000);
}

// Covers wrong types, wrong lengths, wrong characters and values out of range. Removing one of ten
// table keys must report a list of 9, and a bad entry is reported with its index, as in
// "tableKeys"[3]. The scale 1e39 is a valid JSON number but exceeds the largest float, about
// 3.4e38, so it is refused like zero and negative ones.
TEST(ProtectedPrefsSettingsTest, BadSettingsNameTheFileAndTheField) {
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* problem;
    } cases[] = {
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "JSON object"},
        {"missing key", [](nlohmann::json& j) { j.erase("privateKey"); },
         "\"privateKey\" is missing"},
        {"short key", [](nlohmann::json& j) { j["privateKey"] = "abc"; },
         "\"privateKey\" must be 20"},
        {"key with a symbol", [](nlohmann::json& j) { j["privateKey"] = "abcdefghij012345678!"; },
         "\"privateKey\" must be 20 letters and digits"},
        {"nine table keys", [](nlohmann::json& j) { j["tableKeys"].erase(0); },
         "\"tableKeys\" must be a list of 10 texts, but is a list of 9"},
        {"table not a list", [](nlohmann::json& j) { j["tableKeys"] = "x"; }, "but is string"},
        {"table key too long", [](nlohmann::json& j) { j["tableKeys"][3] = "aaaaaaaaa"; },
         "\"tableKeys\"[3] must be 8"},
        {"table key a number", [](nlohmann::json& j) { j["tableKeys"][0] = 12345678; },
         "\"tableKeys\"[0] must be a text"},
        {"separator in the BMP", [](nlohmann::json& j) { j["separator"] = "\xc2\xa7"; },
         "\"separator\" must be one character outside"},
        {"two separators",
         [](nlohmann::json& j) { j["separator"] = "\xf0\x9f\x94\x91\xf0\x9f\x94\x91"; },
         "\"separator\" must be one"},
        {"zero scale", [](nlohmann::json& j) { j["floatScale"] = 0; }, "\"floatScale\" must be"},
        {"negative scale", [](nlohmann::json& j) { j["floatScale"] = -5; }, "\"floatScale\""},
        {"scale too large", [](nlohmann::json& j) { j["floatScale"] = 1e39; }, "\"floatScale\""},
        {"scale as text", [](nlohmann::json& j) { j["floatScale"] = "1000"; }, "\"floatScale\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that the damage of one does not carry over to the next.
        nlohmann::json json = Valid();
        c.spoil(json);
        // The second argument only labels the messages: no such file has to exist, and the text
        // comes from the first argument.
        auto settings = ProtectedPrefsSettings::Parse(json.dump(), "dir/settings.json");
        ASSERT_FALSE(settings.Ok());
        EXPECT_THAT(settings.ErrorMessage(), HasSubstr("dir/settings.json: "));
        EXPECT_THAT(settings.ErrorMessage(), HasSubstr(c.problem));
    }
}

// A missing file fails on opening, while a folder gets as far as the parser and is reported as
// invalid JSON. In both cases the message must contain the path, so that the reader knows which
// file was tried.
TEST(ProtectedPrefsSettingsTest, UnreadableFilesAreNamed) {
    const struct {
        const char* name;
        std::filesystem::path file;
        const char* problem;
    } cases[] = {
        {"missing", "no/such/folder/ProtectedPrefs.json", "Cannot open"},
        {"a folder", datatest::ShippedAssets() / "settings", "invalid JSON text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = ProtectedPrefsSettings::Load(c.file);
        ASSERT_FALSE(settings.Ok());
        EXPECT_THAT(settings.ErrorMessage(), HasSubstr(c.file.string()));
        EXPECT_THAT(settings.ErrorMessage(), HasSubstr(c.problem));
    }
}

}  // namespace
