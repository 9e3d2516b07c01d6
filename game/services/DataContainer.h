#pragma once
#include <cstdint>

#include "framework/data/IDataManager.h"
#include "framework/data/IPrefsManager.h"
#include "game/services/PrefsKey.h"

namespace game {

// The game's persisted values, one property each. Every read and write goes straight to the
// plain store, so a value written anywhere is seen at once everywhere; nothing is cached.
class DataContainer {
public:
    explicit DataContainer(dravent::IDataManager& dataManager) : _dataManager(dataManager) {}

    float MasterVolume() const { return ReadFloat(PrefsKey::MasterVolume_d_float); }
    void SetMasterVolume(float value) { WriteFloat(PrefsKey::MasterVolume_d_float, value); }
    float MusicVolume() const { return ReadFloat(PrefsKey::MusicVolume_d_float); }
    void SetMusicVolume(float value) { WriteFloat(PrefsKey::MusicVolume_d_float, value); }
    float VolumeSound() const { return ReadFloat(PrefsKey::VolumeSound_d_float); }
    void SetVolumeSound(float value) { WriteFloat(PrefsKey::VolumeSound_d_float, value); }
    float VolumeMusic() const { return ReadFloat(PrefsKey::VolumeMusic_d_float); }
    void SetVolumeMusic(float value) { WriteFloat(PrefsKey::VolumeMusic_d_float, value); }

    // The zero-based number of the level being played.
    int32_t Level() const { return ReadInt(PrefsKey::Level_d_int); }
    void SetLevel(int32_t value) { WriteInt(PrefsKey::Level_d_int, value); }
    int32_t BackgroundIndex() const { return ReadInt(PrefsKey::BackgroundIndex_d_int); }
    void SetBackgroundIndex(int32_t value) { WriteInt(PrefsKey::BackgroundIndex_d_int, value); }
    // Won levels since the background last changed.
    int32_t CounterForChaneBackground() const {
        return ReadInt(PrefsKey::CounterForChaneBackground_d_int);
    }
    void SetCounterForChaneBackground(int32_t value) {
        WriteInt(PrefsKey::CounterForChaneBackground_d_int, value);
    }

private:
    dravent::IPrefsManager& Store() const { return _dataManager.DefaultPrefsManager(); }
    float ReadFloat(PrefsKey key) const { return Store().GetFloat(key, 0.0f); }
    void WriteFloat(PrefsKey key, float value) { Store().SetFloat(key, value); }
    int32_t ReadInt(PrefsKey key) const { return Store().GetInt(key, 0); }
    void WriteInt(PrefsKey key, int32_t value) { Store().SetInt(key, value); }

    dravent::IDataManager& _dataManager;
};

}  // namespace game
