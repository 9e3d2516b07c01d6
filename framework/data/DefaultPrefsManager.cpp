/*
 * Passes each typed read and write to the engine's preference store under the name that the base
 * class gives for the key. An empty name never reaches the store: reads return the caller's
 * default, while writes and deletions do nothing.
 */
#include "framework/data/DefaultPrefsManager.h"

namespace dravent {

int32_t DefaultPrefsManager::GetInt(game::PrefsKey key, int32_t defaultValue) const {
    const std::string_view name = Name(key);
    return name.empty() ? defaultValue : Store().GetInt(name, defaultValue);
}

void DefaultPrefsManager::SetInt(game::PrefsKey key, int32_t value) {
    if (const std::string_view name = Name(key); !name.empty()) Store().SetInt(name, value);
}

float DefaultPrefsManager::GetFloat(game::PrefsKey key, float defaultValue) const {
    const std::string_view name = Name(key);
    return name.empty() ? defaultValue : Store().GetFloat(name, defaultValue);
}

void DefaultPrefsManager::SetFloat(game::PrefsKey key, float value) {
    if (const std::string_view name = Name(key); !name.empty()) Store().SetFloat(name, value);
}

// The result is an owned string, so it stays valid after later writes, and the default is copied
// into it when the key has no name.
std::string DefaultPrefsManager::GetString(game::PrefsKey key,
                                           std::string_view defaultValue) const {
    const std::string_view name = Name(key);
    return name.empty() ? std::string(defaultValue) : Store().GetString(name, defaultValue);
}

void DefaultPrefsManager::SetString(game::PrefsKey key, std::string_view value) {
    if (const std::string_view name = Name(key); !name.empty()) Store().SetString(name, value);
}

// One entry is all there is to remove, since this store keeps no companion entries beside a value.
void DefaultPrefsManager::DeleteKey(game::PrefsKey key) {
    if (const std::string_view name = Name(key); !name.empty()) Store().DeleteKey(name);
}

}  // namespace dravent
