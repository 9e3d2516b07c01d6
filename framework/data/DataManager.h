#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/data/IDataManager.h"
#include "framework/data/IJsonConverter.h"
#include "framework/data/IPrefsManager.h"
#include "game/contracts/PrefsKey.h"

namespace engine {
class World;
}

namespace dravent {

// The data service: the plain and the protected preference store, the converter they share,
// the game's typed accessors, and which store each key belongs to (read from the key's name:
// property, store letter, type, as in "Level_d_int"). One per run; it survives scene loads.
class DataManager final : public engine::Component, public IDataManager {
    ENGINE_COMPONENT(DataManager)

public:
    static constexpr std::string_view kEncryptedPrefsManagerName =
        "_dataManager.EncryptedPrefsManager";
    static constexpr std::string_view kDefaultPrefsManagerName = "_dataManager.DefaultPrefsManager";

    DataManager();
    ~DataManager() override;

    // The data service, or null before one is created.
    static IDataManager* Instance();

    IPrefsManager& EncryptedPrefsManager() override;
    IPrefsManager& DefaultPrefsManager() override;
    game::DataContainer& DataContainer() override;
    const IJsonConverter& DefaultJsonConverter() const;

    // Splits a key's member name into its property, its type and the name of its store. The
    // outputs are cleared first and stay empty for a malformed name (false): no underscore, an
    // underscore at the end, or more than two.
    static bool ParseKeyString(std::string_view keyEnumName, std::string& propertyName,
                               std::string& type, std::string& prefsManagerName);
    // The store of that name: the data service's own when there is one, else a new store on
    // the current world's preferences; null for any other name or without a world.
    static std::shared_ptr<IPrefsManager> GetManager(std::string_view prefsManager);
    // The store recorded for the key, or null.
    IPrefsManager* GetManager(game::PrefsKey prefsKey) const;

    // The key's current value as text for inspection; json tells whether it is JSON text.
    // False when the key's name does not parse or names no store.
    static bool GetKeyValue(game::PrefsKey prefsKey, std::string& value, bool& json);
    // The text of the key's value in `store`, read as `type` (a key name's type part).
    static void ValueText(const IPrefsManager& store, game::PrefsKey prefsKey,
                          std::string_view type, std::string& value, bool& json);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<IPrefsManager> MakeManager(engine::World& world,
                                                      std::string_view prefsManager,
                                                      std::shared_ptr<const IJsonConverter>);
    void MapKeys();

    std::shared_ptr<const IJsonConverter> _defaultJsonConverter;
    std::shared_ptr<IPrefsManager> _encryptedPrefsManager;
    std::shared_ptr<IPrefsManager> _defaultPrefsManager;
    std::unique_ptr<game::DataContainer> _dataContainer;
    std::map<game::PrefsKey, std::shared_ptr<IPrefsManager>> _keyManagers;
};

}  // namespace dravent
