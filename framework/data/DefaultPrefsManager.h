/*
 * Declares the store that keeps values without a check. The using lines matter: overriding one
 * overload of a getter hides the base class's others of that name, and the constructor is
 * inherited because this class adds no state of its own.
 */
#pragma once
#include "framework/data/PrefsManagerBase.h"

namespace dravent {

// The plain store: every value as it is, under the key's member name.
class DefaultPrefsManager final : public PrefsManagerBase {
public:
    using PrefsManagerBase::GetFloat;
    using PrefsManagerBase::GetInt;
    using PrefsManagerBase::GetString;
    using PrefsManagerBase::PrefsManagerBase;

    int32_t GetInt(game::PrefsKey key, int32_t defaultValue) const override;
    void SetInt(game::PrefsKey key, int32_t value) override;
    float GetFloat(game::PrefsKey key, float defaultValue) const override;
    void SetFloat(game::PrefsKey key, float value) override;
    std::string GetString(game::PrefsKey key, std::string_view defaultValue) const override;
    void SetString(game::PrefsKey key, std::string_view value) override;
    void DeleteKey(game::PrefsKey key) override;
};

}  // namespace dravent
