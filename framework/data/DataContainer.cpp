/*
 * Typed access to the game's saved volumes, level, background state and vibration switch. Each
 * getter reads its own fixed key from the data service's plain store and each setter writes the
 * same key straight through. No value is cached here, so a getter returns what the store holds at
 * that moment. The small helpers choose what a missing entry reads as. The data service must have
 * made its plain store before the first call.
 */
#include "game/contracts/DataContainer.h"

#include <string>

#include "engine/core/World.h"
#include "framework/data/IDataManager.h"
#include "game/contracts/PrefsKey.h"

namespace game {

namespace {

// A volume that was never saved comes back as kUnsetVolume, which callers can compare against.
// Stored values are passed on without clamping.
float ReadVolume(dravent::IDataManager& data, PrefsKey key) {
    return data.DefaultPrefsManager().GetFloat(key, DataContainer::kUnsetVolume);
}
void WriteFloat(dravent::IDataManager& data, PrefsKey key, float value) {
    data.DefaultPrefsManager().SetFloat(key, value);
}
int32_t ReadInt(dravent::IDataManager& data, PrefsKey key) {
    return data.DefaultPrefsManager().GetInt(key, 0);
}
// The level only grows from 0: a negative one is damage, said once in the run's log, and reads
// as the default. (A negative background index still picks one by its modulo.)
int32_t ReadLevel(dravent::IDataManager& data, bool& reported) {
    constexpr PrefsKey key = PrefsKey::Level_d_int;
    const int32_t value = ReadInt(data, key);
    if (value >= 0) return value;
    // The flag comes from the container and limits it to one warning. With -3 stored, each read
    // returns 0 but only the first one logs; the entry itself keeps -3 until SetLevel overwrites
    // it.
    if (!reported) {
        reported = true;
        if (engine::World* world = engine::World::Current())
            world->Log().Warning("prefs: '" + std::string(engine::EnumToString(key)) +
                                 "' holds " + std::to_string(value) +
                                 ", which cannot be negative; it reads as 0");
    }
    return 0;
}
void WriteInt(dravent::IDataManager& data, PrefsKey key, int32_t value) {
    data.DefaultPrefsManager().SetInt(key, value);
}

}  // namespace

float DataContainer::MasterVolume() const {
    return ReadVolume(_dataManager, PrefsKey::MasterVolume_d_float);
}
void DataContainer::SetMasterVolume(float value) {
    WriteFloat(_dataManager, PrefsKey::MasterVolume_d_float, value);
}
float DataContainer::MusicVolume() const {
    return ReadVolume(_dataManager, PrefsKey::MusicVolume_d_float);
}
void DataContainer::SetMusicVolume(float value) {
    WriteFloat(_dataManager, PrefsKey::MusicVolume_d_float, value);
}
float DataContainer::VolumeSound() const {
    return ReadVolume(_dataManager, PrefsKey::VolumeSound_d_float);
}
void DataContainer::SetVolumeSound(float value) {
    WriteFloat(_dataManager, PrefsKey::VolumeSound_d_float, value);
}
float DataContainer::VolumeMusic() const {
    return ReadVolume(_dataManager, PrefsKey::VolumeMusic_d_float);
}
void DataContainer::SetVolumeMusic(float value) {
    WriteFloat(_dataManager, PrefsKey::VolumeMusic_d_float, value);
}

int32_t DataContainer::Level() const {
    return ReadLevel(_dataManager, _reportedNegativeLevel);
}
// The value is stored as given; negatives are dealt with when Level reads them back.
void DataContainer::SetLevel(int32_t value) {
    WriteInt(_dataManager, PrefsKey::Level_d_int, value);
}
int32_t DataContainer::BackgroundIndex() const {
    return ReadInt(_dataManager, PrefsKey::BackgroundIndex_d_int);
}
void DataContainer::SetBackgroundIndex(int32_t value) {
    WriteInt(_dataManager, PrefsKey::BackgroundIndex_d_int, value);
}
int32_t DataContainer::CounterForChaneBackground() const {
    return ReadInt(_dataManager, PrefsKey::CounterForChaneBackground_d_int);
}
void DataContainer::SetCounterForChaneBackground(int32_t value) {
    WriteInt(_dataManager, PrefsKey::CounterForChaneBackground_d_int, value);
}

bool DataContainer::Vibration() const {
    // A missing entry reads as 1, so vibration is on until it is turned off. Any nonzero value
    // counts as on.
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::Vibration_d_int, 1) != 0;
}
void DataContainer::SetVibration(bool on) {
    WriteInt(_dataManager, PrefsKey::Vibration_d_int, on ? 1 : 0);
}

}  // namespace game
