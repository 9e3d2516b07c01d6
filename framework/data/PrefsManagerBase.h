#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/PlatformLog.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/data/IPrefsManager.h"

namespace dravent {

// What the two stores share: the converter, the engine's preference store they write to, and
// the platform log for values that cannot be read. The engine's store must outlive this one.
class PrefsManagerBase : public IPrefsManager {
public:
    PrefsManagerBase(std::shared_ptr<const IJsonConverter> jsonConverter, engine::PrefsStore& store,
                     engine::PlatformLog& log);

    const IJsonConverter& JsonConverter() const override { return *_jsonConverter; }
    bool HasKey(game::PrefsKey key) const override;
    void Clear() override { _store.DeleteAll(); }

protected:
    // The stored key of a member: its name. Empty, with an error logged, for a value that is no
    // member, so that nothing is written under a made-up key.
    std::string_view Name(game::PrefsKey key) const;
    void ReportUnreadable(game::PrefsKey key, const std::string& problem) const override;

    engine::PrefsStore& Store() const { return _store; }
    engine::PlatformLog& Log() const { return _log; }

private:
    std::shared_ptr<const IJsonConverter> _jsonConverter;
    engine::PrefsStore& _store;
    engine::PlatformLog& _log;
};

}  // namespace dravent
