/*
 * Stores each value in readable form together with an MD5 digest and the index of the table key
 * used for that digest. A setter writes the value and then SaveCheck adds the two companion
 * entries. A getter reads the value, and Check rebuilds the digest from it and compares. Both
 * sides must build the digest text in exactly the same way, or saved values would read as
 * defaults. When the settings could not be loaded, reads give the default and writes are refused
 * with a log entry.
 */
#include "framework/data/EncryptedPrefs.h"

#include <cmath>

#include "engine/prefs/Md5.h"
#include "framework/data/FloatText.h"

namespace dravent {
namespace {

std::string Companion(std::string_view name, std::string_view suffix) {
    std::string key(name);
    key += suffix;
    return key;
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(std::shared_ptr<const IJsonConverter> jsonConverter,
                               engine::PrefsStore& store, engine::PlatformLog& log,
                               engine::Random& random,
                               engine::Result<ProtectedPrefsSettings> settings)
    : PrefsManagerBase(std::move(jsonConverter), store, log), _random(random) {
    // IsUsable judges by this text alone, so the error message must not be empty. The secrets keep
    // their initial values in this state, and Check and WritableName stop before using them.
    if (!settings) {
        _unusable = settings.ErrorMessage();
        return;
    }
    _privateKey = std::move(settings.Value().privateKey);
    _keys = std::move(settings.Value().keys);
    _separator = std::move(settings.Value().separator);
    _floatScale = settings.Value().floatScale;
}

int32_t EncryptedPrefs::GetInt(game::PrefsKey key, int32_t defaultValue) const {
    const std::string_view name = Name(key);
    if (name.empty()) return defaultValue;
    // The 0 for a missing entry is only a placeholder: without a matching check the caller's
    // default is returned instead.
    const int32_t stored = Store().GetInt(name, 0);
    return Check(name, "int", std::to_string(stored)) ? stored : defaultValue;
}

void EncryptedPrefs::SetInt(game::PrefsKey key, int32_t value) {
    const std::string_view name = WritableName(key);
    if (name.empty()) return;
    Store().SetInt(name, value);
    SaveCheck(name, "int", std::to_string(value));
}

float EncryptedPrefs::GetFloat(game::PrefsKey key, float defaultValue) const {
    const std::string_view name = Name(key);
    if (name.empty()) return defaultValue;
    const float stored = Store().GetFloat(name, 0.0f);
    return Check(name, "float", FloatCheckText(stored)) ? stored : defaultValue;
}

void EncryptedPrefs::SetFloat(game::PrefsKey key, float value) {
    const std::string_view name = WritableName(key);
    if (name.empty()) return;
    Store().SetFloat(name, value);
    SaveCheck(name, "float", FloatCheckText(value));
}

std::string EncryptedPrefs::GetString(game::PrefsKey key, std::string_view defaultValue) const {
    const std::string_view name = Name(key);
    if (name.empty()) return std::string(defaultValue);
    std::string stored = Store().GetString(name, {});
    return Check(name, "string", stored) ? stored : std::string(defaultValue);
}

void EncryptedPrefs::SetString(game::PrefsKey key, std::string_view value) {
    const std::string_view name = WritableName(key);
    if (name.empty()) return;
    Store().SetString(name, value);
    SaveCheck(name, "string", value);
}

void EncryptedPrefs::DeleteKey(game::PrefsKey key) {
    // Uses Name and not WritableName, so entries can be deleted even when the settings are
    // unusable.
    const std::string_view name = Name(key);
    if (name.empty()) return;
    Store().DeleteKey(name);
    Store().DeleteKey(Companion(name, kCheckSuffix));
    Store().DeleteKey(Companion(name, kUsedKeySuffix));
}

// If the scale were 10, 0.57 would become 5.7 and then 5, so any stored value from 0.5 up to just
// below 0.6 would match the same check.
std::string EncryptedPrefs::FloatCheckText(float value) const {
    const float scaled = value * _floatScale;
    return FloatText(std::floor(scaled));
}

// The order is type, private key, table key, value, with a separator between neighbours. Because
// the type is included, a check made for the int 5 does not fit the string "5". Changing the order
// or the type words invalidates all checks saved before. The index must already be within the
// table.
std::string EncryptedPrefs::CheckText(std::string_view type, int index,
                                      std::string_view valueText) const {
    std::string text;
    text.reserve(type.size() + _privateKey.size() + _keys[index].size() + valueText.size() +
                 3 * _separator.size());
    text.append(type).append(_separator).append(_privateKey).append(_separator);
    text.append(_keys[index]).append(_separator).append(valueText);
    return text;
}

// An empty result tells a setter to stop, whether the key has no name or the store is unusable;
// only the second case is logged.
std::string_view EncryptedPrefs::WritableName(game::PrefsKey key) const {
    const std::string_view name = Name(key);
    if (name.empty() || IsUsable()) return name;
    Log().Error("The protected preference store did not save " + std::string(name) + ": " +
                _unusable);
    return {};
}

void EncryptedPrefs::SaveCheck(std::string_view name, std::string_view type,
                               std::string_view valueText) {
    // The chosen index is saved beside the digest, since Check cannot otherwise tell which table
    // key went into it.
    const int index = _random.Range(0, static_cast<int>(_keys.size()));
    engine::Result<std::string> digest = engine::Md5Hex(CheckText(type, index, valueText));
    if (!digest) {
        // The value is already written; without a check it reads as the default, as it should.
        Log().Error("The protected preference " + std::string(name) +
                    " could not be checked: " + digest.ErrorMessage());
        // An older check could still match if the value did not change, so it is removed. The
        // used-key entry may stay, because Check fails on a missing digest whatever the index is.
        Store().DeleteKey(Companion(name, kCheckSuffix));
        return;
    }
    Store().SetString(Companion(name, kCheckSuffix), digest.Value());
    Store().SetInt(Companion(name, kUsedKeySuffix), index);
}

bool EncryptedPrefs::Check(std::string_view name, std::string_view type,
                           std::string_view valueText) const {
    if (!IsUsable()) return false;
    // A missing index reads as 0, which is in range; the empty digest test below then rejects a
    // value that was never checked.
    const int32_t index = Store().GetInt(Companion(name, kUsedKeySuffix), 0);
    // The index comes from the stored preferences and may have been altered, so it is tested
    // before it selects an element of the table.
    if (index < 0 || index >= static_cast<int32_t>(_keys.size())) return false;
    const std::string check = Store().GetString(Companion(name, kCheckSuffix), {});
    if (check.empty()) return false;
    engine::Result<std::string> digest = engine::Md5Hex(CheckText(type, index, valueText));
    return digest && digest.Value() == check;
}

}  // namespace dravent
