#pragma once
#include <array>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "framework/data/PrefsManagerBase.h"
#include "framework/data/ProtectedPrefsSettings.h"

namespace dravent {

// The protected store: each value is written as it is, with a digest of it and of secrets
// beside it; a value whose digest no longer matches reads as the caller's default. This does
// not hide values, it only makes edits by hand show. Without usable settings it refuses to
// store anything rather than fall back to secrets of its own.
class EncryptedPrefs final : public PrefsManagerBase {
public:
    // The companions of a value entry, after its member name.
    static constexpr std::string_view kCheckSuffix = "_encryption_check";
    static constexpr std::string_view kUsedKeySuffix = "_used_key";

    EncryptedPrefs(std::shared_ptr<const IJsonConverter> jsonConverter, engine::PrefsStore& store,
                   engine::PlatformLog& log, engine::Random& random,
                   engine::Result<ProtectedPrefsSettings> settings);

    using PrefsManagerBase::GetFloat;
    using PrefsManagerBase::GetInt;
    using PrefsManagerBase::GetString;

    int32_t GetInt(game::PrefsKey key, int32_t defaultValue) const override;
    void SetInt(game::PrefsKey key, int32_t value) override;
    float GetFloat(game::PrefsKey key, float defaultValue) const override;
    void SetFloat(game::PrefsKey key, float value) override;
    std::string GetString(game::PrefsKey key, std::string_view defaultValue) const override;
    void SetString(game::PrefsKey key, std::string_view value) override;
    // The value entry and both companions.
    void DeleteKey(game::PrefsKey key) override;

    // Whether the settings could be read; when not, why.
    bool IsUsable() const { return _unusable.empty(); }
    const std::string& UnusableReason() const { return _unusable; }

private:
    // The text a float's check covers: its scaled value rounded down, so that a float is
    // verified only to the resolution of the scale.
    std::string FloatCheckText(float value) const;
    std::string CheckText(std::string_view type, int index, std::string_view valueText) const;
    // The member name of a key the store may write, or empty (and logged) when it must refuse.
    std::string_view WritableName(game::PrefsKey key) const;
    void SaveCheck(std::string_view name, std::string_view type, std::string_view valueText);
    bool Check(std::string_view name, std::string_view type, std::string_view valueText) const;

    std::string _privateKey;
    std::array<std::string, ProtectedPrefsSettings::kTableKeyCount> _keys;
    std::string _separator;
    float _floatScale = 0;
    engine::Random& _random;
    std::string _unusable;
};

}  // namespace dravent
