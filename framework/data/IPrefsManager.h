#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/IJsonConverter.h"
#include "game/contracts/PrefsKey.h"

namespace dravent {

// A preference store addressed by the game's keys: ints, floats and strings as they are, any
// other type as JSON text.
class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    virtual const IJsonConverter& JsonConverter() const = 0;

    // The stored value, or the default when there is none (or it does not pass the store's check).
    int32_t GetInt(game::PrefsKey key) const { return GetInt(key, 0); }
    virtual int32_t GetInt(game::PrefsKey key, int32_t defaultValue) const = 0;
    virtual void SetInt(game::PrefsKey key, int32_t value) = 0;

    float GetFloat(game::PrefsKey key) const { return GetFloat(key, 0.0f); }
    virtual float GetFloat(game::PrefsKey key, float defaultValue) const = 0;
    virtual void SetFloat(game::PrefsKey key, float value) = 0;

    std::string GetString(game::PrefsKey key) const { return GetString(key, {}); }
    virtual std::string GetString(game::PrefsKey key, std::string_view defaultValue) const = 0;
    virtual void SetString(game::PrefsKey key, std::string_view value) = 0;

    // Text that is not a T is logged as an error and reads as T's default.
    template <class T>
    T Get(game::PrefsKey key) const {
        return Decode<T>(key, GetString(key));
    }
    // Nothing stored gives defaultValue; text that is not a T is logged and gives T's default.
    template <class T>
    T Get(game::PrefsKey key, const T& defaultValue) const {
        const std::string text = GetString(key, {});
        if (text.empty()) return defaultValue;
        return Decode<T>(key, text);
    }
    template <class T>
    void Set(game::PrefsKey key, const T& value) {
        SetString(key, JsonConverter().Serialize(value));
    }

    virtual bool HasKey(game::PrefsKey key) const = 0;
    virtual void DeleteKey(game::PrefsKey key) = 0;
    // Every entry of the preference store, the game's and any other.
    virtual void Clear() = 0;

protected:
    virtual void ReportUnreadable(game::PrefsKey key, const std::string& problem) const = 0;

private:
    template <class T>
    T Decode(game::PrefsKey key, std::string_view text) const {
        engine::Result<T> value = JsonConverter().template Deserialize<T>(text);
        if (value) return std::move(value).Value();
        ReportUnreadable(key, value.ErrorMessage());
        return T{};
    }
};

}  // namespace dravent
