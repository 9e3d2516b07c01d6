#include "SdkFixture.h"

using namespace engine;

namespace {

class SdkModuleTest : public SdkFixture {};

TEST_F(SdkModuleTest, AppEventsInitialiseOnALaterFrameAndCallBackOnce) {
    int called = 0;
    Module().AppEvents().Initialize([&] { ++called; });
    EXPECT_FALSE(Module().AppEvents().IsInitialized());
    EXPECT_EQ(called, 0) << "never inside the call";
    Frames(2);
    EXPECT_TRUE(Module().AppEvents().IsInitialized());
    EXPECT_EQ(called, 1);
    Frames(10);
    EXPECT_EQ(called, 1);
}

TEST_F(SdkModuleTest, AdsRunOnUnscaledTimeWhileTheGameIsFrozen) {
    IAdsFacade& ads = Module().Ads();
    int closed = 0;
    ads.OnInterstitialClosed().Add([&](const std::string&, const std::string&) {
        ++closed;
        world.GetTime().SetTimeScale(1);
    });
    world.GetTime().SetTimeScale(0);
    ads.Initialize();
    Frames(120);  // 2 s
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial("win");
    Frames(4 * 60);  // no presenter here: it closes itself when its countdown ends
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

}  // namespace
