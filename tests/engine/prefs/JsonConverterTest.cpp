/*
 * Checks that values survive a trip to JSON text and back, and that text that does not fit ends in
 * a message instead of an exception. ExpectRoundTrip writes a value, compares the text if one is
 * given, reads it back and compares the values. The failure tests go the other way: they feed
 * hand-written text to FromJson and look for words in the error that name the type, the field or
 * the position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>
#include <vector>

#include "engine/prefs/JsonConverter.h"
#include "engine/prefs/JsonMath.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

struct SaveSlot {
    std::string name;
    Vec3 position;
    Color tint;
    std::vector<int> levels;
    bool operator==(const SaveSlot&) const = default;
};
// Generates the converters in this namespace, where the library finds them by the argument's type.
// A member left out of the list would be lost on the way and fail the comparison.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SaveSlot, name, position, tint, levels)

template <class T>
void ExpectRoundTrip(const T& value, const char* expectedText = nullptr) {
    const std::string text = JsonConverter::ToJson(value);
    if (expectedText) {
        EXPECT_EQ(text, expectedText);
    }
    auto back = JsonConverter::FromJson<T>(text);
    ASSERT_TRUE(back.Ok()) << text << ": " << back.ErrorMessage();
    EXPECT_TRUE(back.Value() == value) << text;
}

TEST(JsonConverterTest, MathTypesAreCompactNamedObjects) {
    // Keys come out in alphabetical order, not in member order, hence w before x and a before r;
    // whole floats keep a .0.
    ExpectRoundTrip(Vec2(1.5f, -2), R"({"x":1.5,"y":-2.0})");
    ExpectRoundTrip(Vec3(0.25f, 0, 8), R"({"x":0.25,"y":0.0,"z":8.0})");
    ExpectRoundTrip(Vec4(1, 2, 3, 4), R"({"w":4.0,"x":1.0,"y":2.0,"z":3.0})");
    ExpectRoundTrip(Quat(1, 0, 0.5f, 0), R"({"w":1.0,"x":0.0,"y":0.5,"z":0.0})");
    ExpectRoundTrip(Color(1, 0.5f, 0, 0.25f), R"({"a":0.25,"b":0.0,"g":0.5,"r":1.0})");
    ExpectRoundTrip(Rect(1, 2, 30, 40), R"({"height":40.0,"width":30.0,"x":1.0,"y":2.0})");
    // Floats that have no short decimal form come back bit for bit.
    ExpectRoundTrip(Vec3(0.1f, 1e-30f, FLT_MAX));
    ExpectRoundTrip(Color(1.0f / 3, FLT_MIN, -0.7f, 2.5f));
}

TEST(JsonConverterTest, AnyTypeWithConvertersRoundTrips) {
    ExpectRoundTrip(SaveSlot{"slot \"1\"", {1, 2, 3}, Color::Yellow(), {4, 5}});
    ExpectRoundTrip(std::map<std::string, float>{{"music", 0.5f}, {"sound", 1}});
    ExpectRoundTrip(std::vector<Rect>{{0, 0, 1, 1}, {2, 3, 4, 5}});
    ExpectRoundTrip(std::string("line\nbreak, tab\t and \"quotes\""));
    ExpectRoundTrip(-123);
}

TEST(JsonConverterTest, BadTextGivesAMessageSayingWhatAndWhere) {
    // Lines and columns count from 1. In the third line the question mark follows two blanks, "y",
    // a colon and a blank, which makes it column 8.
    const struct {
        const char* name;
        std::function<Result<int>()> parse;  // int stands in for "no value"
        std::vector<std::string> mentions;
    } cases[] = {
        {"empty text",
         [] { return JsonConverter::FromJson<int>(""); },
         {"invalid JSON text", "line 1, column 1"}},
        {"stray character on the third line",
         [] { return JsonConverter::FromJson<int>("{\n  \"x\": 1,\n  \"y\": ?\n}"); },
         {"invalid JSON text", "line 3, column 8"}},
        {"trailing text",
         [] { return JsonConverter::FromJson<int>("1 2"); },
         {"invalid JSON text", "line 1, column 3"}},
        {"string for an int",
         [] { return JsonConverter::FromJson<int>("\"text\""); },
         {"does not fit", "must be number, but is string"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.parse();
        ASSERT_FALSE(result.Ok());
        for (const auto& mention : c.mentions)
            EXPECT_THAT(result.ErrorMessage(), HasSubstr(mention));
    }
}

TEST(JsonConverterTest, MathFieldsThatDoNotFitAreNamed) {
    // 1e39 is a valid JSON number but above the largest float, about 3.4e38, so it is refused
    // rather than turned into infinity.
    const struct {
        const char* text;
        const char* mention;
    } vec2Cases[] = {
        {R"({"x":1})", "Vec2 is missing the field \"y\""},
        {R"({"x":"1","y":2})", "Vec2 field \"x\" must be a number, but is string"},
        // What a NaN is written as.
        {R"({"x":1,"y":null})", "Vec2 field \"y\" must be a number, but is null"},
        {R"({"x":1,"y":1e39})", "Vec2 field \"y\" is too large for a float"},
        {"[1,2]", "Vec2 must be a JSON object, but is array"},
    };
    for (const auto& c : vec2Cases) {
        auto result = JsonConverter::FromJson<Vec2>(c.text);
        ASSERT_FALSE(result.Ok()) << c.text;
        EXPECT_THAT(result.ErrorMessage(), HasSubstr(c.mention));
    }
    // A missing alpha is an error too; it gets no default.
    auto color = JsonConverter::FromJson<Color>(R"({"r":1,"g":1,"b":1})");
    ASSERT_FALSE(color.Ok());
    EXPECT_THAT(color.ErrorMessage(), HasSubstr("Color is missing the field \"a\""));
    // The position inside the slot lacks z, and the message must name the inner type and field.
    auto slot = JsonConverter::FromJson<SaveSlot>(
        R"({"name":"a","position":{"x":1,"y":2},"tint":{"r":1,"g":1,"b":1,"a":1},"levels":[]})");
    ASSERT_FALSE(slot.Ok());
    EXPECT_THAT(slot.ErrorMessage(), HasSubstr("Vec3 is missing the field \"z\""));
}

TEST(JsonConverterTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    // The byte 0xff cannot occur in UTF-8. It is replaced by U+FFFD, whose three bytes are ef bf
    // bd.
    const std::string text = JsonConverter::ToJson(std::string("ok\xff"));
    auto back = JsonConverter::FromJson<std::string>(text);
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(back.Value(), "ok\xef\xbf\xbd");
}

}  // namespace
