#include "game/contracts/DataContainer.h"

#include "framework/data/IDataManager.h"
#include "game/contracts/PrefsKey.h"

namespace game {

namespace {

float ReadVolume(dravent::IDataManager& data, PrefsKey key) {
    return data.DefaultPrefsManager().GetFloat(key, DataContainer::kUnsetVolume);
}
void WriteFloat(dravent::IDataManager& data, PrefsKey key, float value) {
    data.DefaultPrefsManager().SetFloat(key, value);
}
int32_t ReadInt(dravent::IDataManager& data, PrefsKey key) {
    return data.DefaultPrefsManager().GetInt(key, 0);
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
    return ReadInt(_dataManager, PrefsKey::Level_d_int);
}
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
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::Vibration_d_int, 1) != 0;
}
void DataContainer::SetVibration(bool on) {
    WriteInt(_dataManager, PrefsKey::Vibration_d_int, on ? 1 : 0);
}

}  // namespace game
