/*
 * Gives the stores their common ground: keys become names through Name, and problems go to the
 * platform log. An empty name means the key is no member, and callers must test for it before
 * touching the store, as HasKey does.
 */
#include "framework/data/PrefsManagerBase.h"

#include <cassert>

namespace dravent {

PrefsManagerBase::PrefsManagerBase(std::shared_ptr<const IJsonConverter> jsonConverter,
                                   engine::PrefsStore& store, engine::PlatformLog& log)
    : _jsonConverter(std::move(jsonConverter)), _store(store), _log(log) {
    // JsonConverter() dereferences this pointer without a test, so a converter is required.
    assert(_jsonConverter);
}

bool PrefsManagerBase::HasKey(game::PrefsKey key) const {
    const std::string_view name = Name(key);
    return !name.empty() && _store.HasKey(name);
}

std::string_view PrefsManagerBase::Name(game::PrefsKey key) const {
    const std::string_view name = engine::EnumToString(key);
    if (name.empty())
        _log.Error("Preference key " + std::to_string(static_cast<int32_t>(key)) +
                   " is not a member of PrefsKey; nothing is read or written");
    return name;
}

void PrefsManagerBase::ReportUnreadable(game::PrefsKey key, const std::string& problem) const {
    _log.Error("Preference " + std::string(engine::EnumToString(key)) +
               " could not be read: " + problem);
}

}  // namespace dravent
