#pragma once
#include <cstdint>

namespace dravent {
class IDataManager;
}

namespace game {

// The game's persisted values, one property each: what the framework's data service must know
// of the game's data. Every read and write goes straight to the plain store, so a value written
// anywhere is seen at once everywhere; nothing is cached. The data service defines the
// accessors (framework/data/DataContainer.cpp), so this face needs nothing of the framework.
class DataContainer {
public:
    // A volume never written reads as full: a fresh install is heard.
    static constexpr float kUnsetVolume = 1.0f;

    explicit DataContainer(dravent::IDataManager& dataManager) : _dataManager(dataManager) {}

    float MasterVolume() const;
    void SetMasterVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);
    float VolumeSound() const;
    void SetVolumeSound(float value);
    float VolumeMusic() const;
    void SetVolumeMusic(float value);

    // The zero-based number of the level being played.
    int32_t Level() const;
    void SetLevel(int32_t value);
    int32_t BackgroundIndex() const;
    void SetBackgroundIndex(int32_t value);
    // Won levels since the background last changed.
    int32_t CounterForChaneBackground() const;
    void SetCounterForChaneBackground(int32_t value);
    // Whether the game may vibrate: on until the player switches it off.
    bool Vibration() const;
    void SetVibration(bool on);

private:
    dravent::IDataManager& _dataManager;
    mutable bool _reportedNegativeLevel = false;
};

}  // namespace game
