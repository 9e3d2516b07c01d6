/*
 * Checks how the command line is read into the engine's options and the game's together. Each test
 * goes through one helper that puts the program name in front of the arguments and returns both
 * sets of options. Good input is judged by the values that come back. Bad input is judged by the
 * exit code 2 and by the text on stderr, which is captured around the parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "game/services/GameOptions.h"

namespace {

// The result of one parse; app.exitNow tells whether the run should end at once, and with what
// code.
struct Parsed {
    engine::AppOptions app;
    game::GameOptions game;
};

Parsed Parse(std::vector<const char*> args) {
    // Parsing follows the argv convention, in which the first entry is the program's name and not
    // an option.
    args.insert(args.begin(), "cranehouse");
    Parsed parsed;
    // The game's options are passed by pointer and filled during the same call, so a single pass
    // reads both kinds of flag.
    parsed.app = engine::ParseCommandLine(static_cast<int>(args.size()), args.data(),
                                          game::GameProgram(), &parsed.game);
    return parsed;
}

TEST(GameOptions, TheGamesFlagsParseBesideTheEngines) {
    Parsed p = Parse({"--headless", "--ads", "off", "--level", "4", "--safe-area", "40,20",
                      "--autoplay", "--taps", "random", "--test-mode", "--capture-icons"});
    ASSERT_FALSE(p.app.exitNow);
    EXPECT_TRUE(p.app.headless);
    EXPECT_FALSE(p.game.adsEnabled);
    EXPECT_EQ(p.game.level, 4);
    EXPECT_EQ(p.game.safeAreaTop, 40);
    EXPECT_EQ(p.game.safeAreaBottom, 20);
    EXPECT_TRUE(p.game.autoplay);
    EXPECT_EQ(p.game.taps, "random");
    EXPECT_TRUE(p.game.testMode);
    EXPECT_TRUE(p.game.captureIcons);

    Parsed plain = Parse({});
    EXPECT_TRUE(plain.game.adsEnabled);
    EXPECT_FALSE(plain.game.level);
}

TEST(GameOptions, BadGameArgumentsEndTheRunWithCodeTwoNamingTheGame) {
    // One capture spans all five parses, so the text holds every message and the check below
    // searches it for one of them.
    testing::internal::CaptureStderr();
    for (auto args : std::vector<std::vector<const char*>>{{"--ads", "maybe"},
                                                           {"--safe-area", "1;2"},
                                                           {"--safe-area", "-1,2"},
                                                           {"--level", "-1"},
                                                           {"--taps", "sometimes"}}) {
        EXPECT_EQ(Parse(args).app.exitNow, 2) << args[0] << " " << args[1];
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cranehouse: --safe-area takes TOP,BOTTOM in pixels, each from 0 to 960; "
                       "got '1;2'"),
              std::string::npos)
        << err;
    testing::internal::CaptureStdout();
    // Help ends the run too, but with code 0 and its text on stdout, since it is not an error.
    EXPECT_EQ(Parse({"--help"}).app.exitNow, 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* part : {"Cranehouse - build a house", "--autoplay", "--screenshot"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(GameOptions, LevelsAndInsetsAreCheckedAgainstTheirRangesAndTheWindow) {
    // The level's limit is the largest 32-bit signed integer; one more must be refused, not
    // wrapped round. The insets are checked singly, then as a sum: 300 + 200 is 500, over half of
    // 960, while 300 + 180 is exactly 480 and passes. A window 2000 high allows 1000, so 700 + 200
    // fits there.
    const struct {
        std::vector<const char*> args;
        const char* message;  // empty: accepted
    } cases[] = {
        {{"--level", "2147483648"},
         "--level takes a whole number from 0 to 2147483647; got '2147483648'"},
        {{"--level", "-3"}, "--level takes a whole number from 0 to 2147483647; got '-3'"},
        {{"--level", "4.5"}, "got '4.5'"},
        {{"--level", "2147483647"}, ""},
        {{"--safe-area", "99999,99999"},
         "--safe-area takes TOP,BOTTOM in pixels, each from 0 to 960; got '99999,99999'"},
        {{"--safe-area", "40,-20"}, "got '40,-20'"},
        {{"--safe-area", "40,20,5"}, "got '40,20,5'"},
        {{"--safe-area", "300,200"},
         "--safe-area 300,200 takes 500 pixels; the insets may take at most half of the "
         "window's height (480 of 960)"},
        {{"--safe-area", "300,180"}, ""},
        {{"--window", "540x2000", "--safe-area", "700,200"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        testing::internal::CaptureStderr();
        const Parsed p = Parse(c.args);
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.message) {
            EXPECT_EQ(p.app.exitNow, 2);
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the error opens with the program's name and a flag.
            EXPECT_EQ(err.rfind("cranehouse: --", 0), 0u) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_FALSE(p.app.exitNow) << err;
        }
    }
    // The table shows only that these were accepted; parsing them again checks that the values
    // arrive unchanged.
    EXPECT_EQ(Parse({"--level", "2147483647"}).game.level, 2147483647);
    const Parsed tall = Parse({"--window", "540x2000", "--safe-area", "700,200"});
    EXPECT_EQ(tall.game.safeAreaTop, 700);
    EXPECT_EQ(tall.game.safeAreaBottom, 200);
}

}  // namespace
