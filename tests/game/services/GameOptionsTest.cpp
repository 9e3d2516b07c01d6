#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "game/services/GameOptions.h"

namespace {

struct Parsed {
    engine::AppOptions app;
    game::GameOptions game;
};

Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "cranehouse");
    Parsed parsed;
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
    testing::internal::CaptureStderr();
    for (auto args : std::vector<std::vector<const char*>>{{"--ads", "maybe"},
                                                           {"--safe-area", "1;2"},
                                                           {"--safe-area", "-1,2"},
                                                           {"--level", "-1"},
                                                           {"--taps", "sometimes"}}) {
        EXPECT_EQ(Parse(args).app.exitNow, 2) << args[0] << " " << args[1];
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cranehouse: --safe-area takes TOP,BOTTOM in pixels; got '1;2'"),
              std::string::npos)
        << err;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse({"--help"}).app.exitNow, 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* part : {"Cranehouse - build a house", "--autoplay", "--screenshot"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
