#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "DataFixture.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"

using game::DataContainer;
using ::testing::IsEmpty;

namespace {

class DataContainerTest : public datatest::DataFixture {
protected:
    DataContainerTest() { UseAssets(); }
    DataContainer& Container() {
        if (!dravent::DataManager::Instance())
            Make("DataManager").AddComponent<dravent::DataManager>();
        return dravent::DataManager::Instance()->DataContainer();
    }
};

// One property: how to read it, how to write it, and its stored key.
struct Property {
    const char* key;
    std::function<float(const DataContainer&)> read;
    std::function<void(DataContainer&, float)> write;
    bool isInt;
    float unset = 0;  // what a fresh install reads
};

std::vector<Property> Properties() {
    return {
        {"MasterVolume_d_float", &DataContainer::MasterVolume, &DataContainer::SetMasterVolume,
         false, 1},
        {"MusicVolume_d_float", &DataContainer::MusicVolume, &DataContainer::SetMusicVolume, false,
         1},
        {"VolumeSound_d_float", &DataContainer::VolumeSound, &DataContainer::SetVolumeSound, false,
         1},
        {"VolumeMusic_d_float", &DataContainer::VolumeMusic, &DataContainer::SetVolumeMusic, false,
         1},
        {"Level_d_int", [](const DataContainer& d) { return float(d.Level()); },
         [](DataContainer& d, float v) { d.SetLevel(int32_t(v)); }, true},
        {"BackgroundIndex_d_int", [](const DataContainer& d) { return float(d.BackgroundIndex()); },
         [](DataContainer& d, float v) { d.SetBackgroundIndex(int32_t(v)); }, true},
        {"CounterForChaneBackground_d_int",
         [](const DataContainer& d) { return float(d.CounterForChaneBackground()); },
         [](DataContainer& d, float v) { d.SetCounterForChaneBackground(int32_t(v)); }, true},
    };
}

// Volumes never written read as full, so that a fresh install is heard; the rest read 0.
TEST_F(DataContainerTest, AFreshInstallReadsFullVolumesAndZeroElsewhere) {
    Raw().SetString("Level_d_int", "not an int");  // another kind under a key reads as unset
    Raw().SetString("VolumeSound_d_float", "loud");
    for (const Property& p : Properties()) EXPECT_EQ(p.read(Container()), p.unset) << p.key;
    // A volume written as 0 (a player's mute) stays 0: only the absent key reads as full.
    Container().SetVolumeSound(0);
    EXPECT_EQ(Container().VolumeSound(), 0.0f);
}

TEST_F(DataContainerTest, AWriteIsReadBackAtOnceAndStoredUnderTheKeyInThePlainStore) {
    const auto properties = Properties();
    for (size_t i = 0; i < properties.size(); ++i) {
        const Property& p = properties[i];
        SCOPED_TRACE(p.key);
        const float value = p.isInt ? float(i + 2) : 0.25f * float(i + 1);
        p.write(Container(), value);
        EXPECT_EQ(p.read(Container()), value);
        // A second container on the same service sees it too: nothing is cached.
        EXPECT_EQ(p.read(DataContainer(*dravent::DataManager::Instance())), value);
        EXPECT_EQ(p.isInt ? float(Raw().GetInt(p.key, -1)) : Raw().GetFloat(p.key, -1), value);
        EXPECT_FALSE(Raw().HasKey(std::string(p.key) + "_encryption_check"));
    }
    // Each property has its own key: the first is still what it was written as.
    EXPECT_EQ(properties[0].read(Container()), 0.25f);
}

TEST_F(DataContainerTest, VibrationIsOnUntilSwitchedOffAndStoredAsAnInt) {
    EXPECT_TRUE(Container().Vibration());
    Container().SetVibration(false);
    EXPECT_FALSE(Container().Vibration());
    EXPECT_EQ(Raw().GetInt("Vibration_d_int", -1), 0);
    Container().SetVibration(true);
    EXPECT_EQ(Raw().GetInt("Vibration_d_int", -1), 1);
}

TEST_F(DataContainerTest, AddingOneIsAReadThenAWrite) {
    Container().SetLevel(Container().Level() + 1);
    Container().SetLevel(Container().Level() + 1);
    EXPECT_EQ(Container().Level(), 2);
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
