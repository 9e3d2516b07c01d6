// A hostile document is refused with the file and the place, never thrown out of the parser,
// and never allowed to grow past the limits.
#include <gtest/gtest.h>

#include <string>

#include "engine/serial/JsonText.h"
#include "engine/serial/NearNames.h"

namespace engine {
namespace {

// Puts n copies of part end to end, used to build documents just at a limit or one step over it.
std::string Repeat(std::string_view part, size_t n) {
    std::string out;
    out.reserve(part.size() * n);
    for (size_t i = 0; i < n; ++i) out += part;
    return out;
}

// Each document breaks one rule. The error must begin with the file's name and contain the
// expected place or reason.
TEST(JsonLimits, BadDocumentsNameTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    // One byte over the limit: 65537 where 65536 are allowed.
    const std::string longString(kJsonLimits.stringBytes + 1, 'x');
    std::string manyKeys = "{";
    // The <= makes one key too many: "0" to "10000" are 10001 keys. They all differ, so none can
    // be merged with another as a duplicate.
    for (size_t i = 0; i <= kJsonLimits.arrayElements; ++i)
        manyKeys.append(i ? ",\"" : "\"").append(std::to_string(i)).append("\": 0");
    manyKeys += "}";
    // Columns count from 1 and point to the start of the bad value: in the first case 1e999 begins
    // at column 11. Places in the document count from 0, so /points/10000 is the first element
    // over the limit. In the object case the object is one level and 1024 arrays make 1025; the
    // missing closing brackets do not matter, as the depth is refused first.
    const Case cases[] = {
        {"number too large", R"({"a": [1, 1e999]})", "line 1, column 11: number overflow"},
        {"negative too large", "{\n\"a\": -1e400}", "line 2, column 6: number overflow"},
        {"syntax", R"({"a": })", "syntax error at line 1, column 7"},
        {"too deep", Repeat("[", kJsonLimits.depth + 1) + Repeat("]", kJsonLimits.depth + 1),
         "/0/0/0/0/0/0/0/0/0/0"},
        {"too deep in an object", R"({"k": )" + Repeat("[", kJsonLimits.depth) + "]",
         "nested deeper than 1024 levels"},
        {"long string", R"({"names": ["a", ")" + longString + R"("]})",
         "/names/1: a string of 65537 bytes is longer than 65536"},
        {"long key", R"({")" + longString + R"(": 1})", "a key of 65537 bytes"},
        {"long array", "{\"points\": [" + Repeat("0,", kJsonLimits.arrayElements) + "0]}",
         "/points/10000: an array holds more than 10000 values"},
        {"many keys", manyKeys,
         "an object holds more than 10000 values"},
        {"large file", std::string(kJsonLimits.fileBytes + 1, ' '), "is larger than a JSON file"},
        {"binary", std::string("\x00", 1), "syntax error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = ParseJson(c.text, "levels/Bad.json");
        ASSERT_FALSE(parsed);
        // rfind with position 0 can only match at the start, so this checks the prefix. The
        // failure text is cut to 300 characters because places in deep documents can be very long.
        EXPECT_EQ(parsed.ErrorMessage().rfind("levels/Bad.json: ", 0), 0u)
            << parsed.ErrorMessage().substr(0, 300);
        EXPECT_NE(parsed.ErrorMessage().find(c.says), std::string::npos)
            << parsed.ErrorMessage().substr(0, 300);
    }
}

// The counterpart of the test above: a value exactly at a limit is accepted, so an off-by-one in
// either direction fails one of the two.
TEST(JsonLimits, DocumentsAtTheLimitsReadWhole) {
    const std::string deep = Repeat("[", kJsonLimits.depth) + Repeat("]", kJsonLimits.depth);
    std::string wide = "[";
    // 9999 zeros and a final 7 make 10000 elements. The 7 shows that the last one was kept.
    wide.append(Repeat("0,", kJsonLimits.arrayElements - 1)).append("7]");
    auto parsedDeep = ParseJson(deep, "deep.json");
    ASSERT_TRUE(parsedDeep) << parsedDeep.ErrorMessage();
    auto parsedWide = ParseJson(wide, "wide.json");
    ASSERT_TRUE(parsedWide) << parsedWide.ErrorMessage();
    EXPECT_EQ(parsedWide.Value().size(), kJsonLimits.arrayElements);
    EXPECT_EQ(parsedWide.Value().back(), 7);

    auto mixed = ParseJson(R"({"a": {"b": [1, -2, 3.5, "x", null, true, {"c": []}]}, "d": 1})",
                           "mixed.json");
    ASSERT_TRUE(mixed) << mixed.ErrorMessage();
    // The expected value comes from the library's own parser, so the limited reader must build the
    // same document for each kind of value.
    EXPECT_EQ(mixed.Value(), nlohmann::json::parse(
                                 R"({"a": {"b": [1, -2, 3.5, "x", null, true, {"c": []}]}, "d": 1})"));
}

TEST(NearNamesLimits, ANameTooLongForATypoGetsNoSuggestion) {
    // Bdy needs one more letter to be Body and two changed letters to be Box, and both are
    // offered. Zzz resembles neither, so the known names are listed instead.
    EXPECT_EQ(NearNames("Bdy", {"Body", "Box"}), " (did you mean Body or Box?)");
    EXPECT_EQ(NearNames("Zzz", {"Body", "Box"}), " (known: Body, Box)");
    // One character over the longest name considered, the result is empty: neither a suggestion
    // nor the list of known names.
    EXPECT_EQ(NearNames(std::string(kNearNamesLongest + 1, 'B'), {"Body", "Box"}), "");
}

}  // namespace
}  // namespace engine
