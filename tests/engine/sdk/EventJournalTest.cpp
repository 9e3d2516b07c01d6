#include <cmath>
#include <functional>
#include <limits>

#include "SdkFixture.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

class SdkJournalTest : public SdkFixture {};

TEST_F(SdkJournalTest, EveryCallWritesOneLineInOrderWithItsFields) {
    struct Case {
        std::function<void(Sdks&)> call;
        Json fields;  // everything after "time"
    };
    const std::vector<Case> cases = {
        {[](Sdks& s) { s.Analytics().Initialize(); },
         {{"sdk", "analytics"}, {"kind", "initialize"}, {"name", "local"}}},
        {[](Sdks& s) { s.Analytics().SendDesignEvent("AppLaunch"); },
         {{"sdk", "analytics"}, {"kind", "design"}, {"name", "AppLaunch"}}},
        {[](Sdks& s) { s.Analytics().SendDesignEvent("Score", 0.1f); },
         {{"sdk", "analytics"}, {"kind", "design"}, {"name", "Score"}, {"value", 0.1}}},
        {[](Sdks& s) { s.Analytics().SendProgressionEvent(ProgressionStatus::Start, "Level-0"); },
         {{"sdk", "analytics"}, {"kind", "progression"}, {"name", "Level-0"}, {"status", "start"}}},
        {[](Sdks& s) { s.Analytics().SendProgressionEvent(ProgressionStatus::Fail, "Level-0"); },
         {{"sdk", "analytics"}, {"kind", "progression"}, {"name", "Level-0"}, {"status", "fail"}}},
        {[](Sdks& s) {
             s.Analytics().SendProgressionEvent(ProgressionStatus::Complete, "Level-12");
         },
         {{"sdk", "analytics"},
          {"kind", "progression"},
          {"name", "Level-12"},
          {"status", "complete"}}},
        {[](Sdks& s) { s.AppEvents().Initialize(); },
         {{"sdk", "app-events"}, {"kind", "initialize"}, {"name", "local"}}},
        {[](Sdks& s) { s.AppEvents().LogEvent("AppLaunch"); },
         {{"sdk", "app-events"}, {"kind", "event"}, {"name", "AppLaunch"}}},
        {[](Sdks& s) {
             s.AppEvents().LogEvent("LevelStart", {}, {{"fb_level", 3}});
         },
         {{"sdk", "app-events"},
          {"kind", "event"},
          {"name", "LevelStart"},
          {"parameters", {{"fb_level", 3}}}}},
        {[](Sdks& s) {
             s.AppEvents().LogEvent("Purchase", 2.5f, {{"ratio", 0.3f}, {"currency", "coins"}});
         },
         {{"sdk", "app-events"},
          {"kind", "event"},
          {"name", "Purchase"},
          {"value", 2.5},
          {"parameters", {{"currency", "coins"}, {"ratio", 0.3}}}}},
    };

    // Scaled time stands still; the journal must still show the time passing.
    world.GetTime().SetTimeScale(0);
    std::vector<Json> expected;
    for (const Case& c : cases) {
        Frames(3);
        c.call(Module());
        Json line = {{"time", world.GetTime().UnscaledNow()}};
        for (const auto& [key, value] : c.fields.items()) line[key] = value;
        expected.push_back(line);
    }

    const std::vector<std::string> lines = JournalLines();  // read while the file is still open
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Json::parse(lines[i]), expected[i]) << "line " << i << ": " << lines[i];
        EXPECT_EQ(CountLog(LogType::Info, {lines[i]}), 1u) << "the same line goes to the log";
    }
    EXPECT_EQ(Module().Journal().File(), JournalFile());
    EXPECT_EQ(world.Log().Count(LogType::Warning), 0u);
}

TEST_F(SdkJournalTest, OutsideTextIsEscapedAndStaysOnOneLine) {
    const std::vector<std::string> texts = {
        "say \"hi\"",
        "two\nlines",
        "back\\slash",
        "tab\tand\rreturn",
        "\x01\x1f controls",
        "caf\xc3\xa9 \xe2\x9c\x93",
        "} {\"injected\": true",
    };
    for (const std::string& text : texts) {
        Module().Analytics().SendDesignEvent(text);
        Module().AppEvents().LogEvent(text, {}, {{text, text}});
    }
    const std::vector<std::string> lines = JournalLines();
    ASSERT_EQ(lines.size(), 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const Json design = Json::parse(lines[2 * i]);
        const Json app = Json::parse(lines[2 * i + 1]);
        EXPECT_EQ(design["name"], texts[i]);
        EXPECT_EQ(app["name"], texts[i]);
        EXPECT_EQ(app["parameters"].size(), 1u);
        EXPECT_EQ(app["parameters"][texts[i]], texts[i]);
        EXPECT_FALSE(design.contains("injected"));
    }
}

TEST_F(SdkJournalTest, BadEventsAreRefusedWithAWarningThatNamesThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Sdks&)> call;
        std::vector<std::string> warningParts;
    };
    const std::vector<Case> cases = {
        {"empty design id",
         [](Sdks& s) { s.Analytics().SendDesignEvent(""); },
         {"analytics", "empty name"}},
        {"empty progression",
         [](Sdks& s) { s.Analytics().SendProgressionEvent(ProgressionStatus::Start, ""); },
         {"analytics", "progression", "empty name"}},
        {"NaN value",
         [&](Sdks& s) { s.Analytics().SendDesignEvent("Score", nan); },
         {"\"Score\"", "value is not a finite number"}},
        {"infinite parameter",
         [&](Sdks& s) {
             s.AppEvents().LogEvent("Level", {}, {{"speed", inf}});
         },
         {"app-events", "\"Level\"", "parameters.speed is not a finite number"}},
        {"empty parameter name",
         [](Sdks& s) {
             s.AppEvents().LogEvent("Level", {}, {{"", 1}});
         },
         {"\"Level\"", "parameters has a field with an empty name"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        c.call(Module());
        EXPECT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(CountLog(LogType::Warning, c.warningParts), 1u)
            << c.what << ": " << (messages.empty() ? "" : messages[0].text);
    }
    EXPECT_TRUE(JournalLines().empty());
}

TEST_F(SdkJournalTest, InvalidUtf8IsReplacedAndReported) {
    Module().Analytics().SendDesignEvent(
        "bad\xff"
        "byte");
    const std::vector<std::string> lines = JournalLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Json::parse(lines[0])["name"],
              "bad\xef\xbf\xbd"
              "byte");
    EXPECT_EQ(CountLog(LogType::Warning, {"not valid UTF-8"}), 1u);
}

// Rotated between two events, so each event is a whole line in one of the two files, and
// every event since the previous rotation is still there.
TEST_F(SdkJournalTest, TheJournalStartsAfreshPastItsLimitWithoutLosingARecentEvent) {
    Module().Journal().SetFileLimit(1000);
    constexpr int kEvents = 60;
    for (int k = 0; k < kEvents; ++k)
        Module().Analytics().SendDesignEvent("Event" + std::to_string(k));
    const auto previous = JournalFile().string() + ".1";
    ASSERT_TRUE(std::filesystem::exists(previous));
    EXPECT_LE(std::filesystem::file_size(JournalFile()), 1000u);
    EXPECT_LE(std::filesystem::file_size(previous), 1000u);
    std::vector<std::string> lines;
    std::ifstream older(previous);
    for (std::string line; std::getline(older, line);) lines.push_back(line);
    const std::vector<std::string> current = JournalLines();
    ASSERT_FALSE(current.empty());
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_GE(lines.size(), 10u);
    for (size_t k = 0; k < lines.size(); ++k) {
        const Json event = Json::parse(lines[k]);  // whole lines only
        EXPECT_EQ(event["name"], "Event" + std::to_string(kEvents - lines.size() + k));
    }
    EXPECT_EQ(Module().Journal().File(), JournalFile());
    EXPECT_EQ(CountLog(LogType::Warning, {}), 0u);
}

TEST_F(SdkJournalTest, UnwritableFolderWarnsOnceAndKeepsLogging) {
    struct Case {
        const char* what;
        std::function<std::filesystem::path(const std::filesystem::path&)> makeDataDir;
        std::string warningPart;
    };
    // Tests may run as root, so blocking paths with files is the dependable way to fail.
    const std::vector<Case> cases = {
        {"data folder is a file",
         [](const std::filesystem::path& base) {
             std::ofstream(base / "file") << "x";
             return base / "file";
         },
         "cannot create the folder"},
        {"analytics is a file",
         [](const std::filesystem::path& base) {
             std::filesystem::create_directories(base / "data");
             std::ofstream(base / "data" / "analytics") << "x";
             return base / "data";
         },
         "cannot create the folder"},
        {"events file is a folder",
         [](const std::filesystem::path& base) {
             std::filesystem::create_directories(base / "d2" / "analytics" / "events.jsonl");
             return base / "d2";
         },
         "cannot open"},
        {"no data folder", [](const std::filesystem::path&) { return std::filesystem::path(); },
         "no data folder is set"},
    };
    for (const Case& c : cases) {
        World w;
        w.Log().SetStderrLevel(LogType::Error);
        w.SetDataDir(c.makeDataDir(folder));
        std::vector<LogMessage> seen;
        w.Log().OnMessage().Add([&](const LogMessage& m) { seen.push_back(m); });
        Sdks& sdks = w.Module<Sdks>();
        sdks.Analytics().SendDesignEvent("One");
        sdks.AppEvents().LogEvent("Two");
        sdks.Analytics().SendDesignEvent("Three");
        w.Step(0.1f);

        size_t warnings = 0, infos = 0;
        for (const auto& m : seen) {
            if (m.type == LogType::Warning) {
                ++warnings;
                EXPECT_NE(m.text.find(c.warningPart), std::string::npos)
                    << c.what << ": " << m.text;
                EXPECT_NE(m.text.find("log only"), std::string::npos) << c.what;
            }
            infos += m.type == LogType::Info && m.text.find("sdk event") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1u) << c.what;
        EXPECT_EQ(infos, 3u) << c.what << ": every event still reaches the log";
        EXPECT_TRUE(sdks.Journal().File().empty()) << c.what;
    }
}

}  // namespace
