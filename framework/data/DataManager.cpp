/*
 * Creates the preference stores once per run and routes each key to one of them by the key's name.
 * OnCreate claims the single instance, builds the converter, both stores and the game's accessors,
 * then maps the keys. Lookups by key use that map, while the static lookups parse the name again
 * and can also work without an instance, by building a temporary store over the current world's
 * preferences. Both kinds of store write to the same underlying engine preferences.
 */
#include "framework/data/DataManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "framework/data/DefaultPrefsManager.h"
#include "framework/data/EncryptedPrefs.h"
#include "framework/data/EngineJsonConverter.h"
#include "framework/data/FloatText.h"
#include "framework/data/ProtectedPrefsSettings.h"
#include "framework/log/Log.h"
#include "game/contracts/DataContainer.h"

namespace dravent {
namespace {

// Not an owner: the first component to be created sets it, and that same component clears it when
// destroyed.
DataManager* gInstance = nullptr;

}  // namespace

DataManager::DataManager() = default;
// Defined here, where the full type of game::DataContainer is included, because destroying the
// unique_ptr member needs it.
DataManager::~DataManager() = default;

IDataManager* DataManager::Instance() {
    return gInstance;
}

// Valid from OnCreate on, for the component that became the instance; a duplicate never gets its
// stores. The same holds for the three accessors below.
IPrefsManager& DataManager::EncryptedPrefsManager() {
    assert(_encryptedPrefsManager && "the data service has not been created");
    return *_encryptedPrefsManager;
}

IPrefsManager& DataManager::DefaultPrefsManager() {
    assert(_defaultPrefsManager && "the data service has not been created");
    return *_defaultPrefsManager;
}

game::DataContainer& DataManager::DataContainer() {
    assert(_dataContainer && "the data service has not been created");
    return *_dataContainer;
}

const IJsonConverter& DataManager::DefaultJsonConverter() const {
    assert(_defaultJsonConverter && "the data service has not been created");
    return *_defaultJsonConverter;
}

void DataManager::OnCreate() {
    engine::World& world = GetWorld();
    // A second data service removes its own object and returns before building anything, so the
    // first one keeps its stores and its place.
    if (gInstance) {
        world.Destroy(&Owner());
        return;
    }
    // Must precede MapKeys, which reaches the stores through this pointer in the static
    // GetManager.
    gInstance = this;
    world.KeepAcrossScenes(Owner());
    // The stores before the map, so that the map holds these very stores rather than copies.
    _defaultJsonConverter = std::make_shared<EngineJsonConverter>();
    _encryptedPrefsManager = MakeManager(world, kEncryptedPrefsManagerName, _defaultJsonConverter);
    _defaultPrefsManager = MakeManager(world, kDefaultPrefsManagerName, _defaultJsonConverter);
    _dataContainer = std::make_unique<game::DataContainer>(*this);
    MapKeys();
}

void DataManager::OnDestroy() {
    // A rejected duplicate can be destroyed while the real instance lives on, so only the instance
    // itself may clear the pointer.
    if (gInstance == this) gInstance = nullptr;
}

// Keys whose names do not parse are logged and left out, so GetManager returns null for them. The
// map shares ownership of the two stores instead of creating one for each key.
void DataManager::MapKeys() {
    _keyManagers.clear();
    for (const engine::EnumEntry& member : engine::EnumTraits<game::PrefsKey>::Entries()) {
        std::string propertyName, type, prefsManagerName;
        if (!ParseKeyString(member.name, propertyName, type, prefsManagerName)) {
            Log::Error("Failed to parse key " + std::string(member.name) + "!");
            continue;
        }
        if (std::shared_ptr<IPrefsManager> manager = GetManager(prefsManagerName))
            _keyManagers[static_cast<game::PrefsKey>(member.value)] = std::move(manager);
        else
            Log::Error("Key's manager not found!");
    }
}

bool DataManager::ParseKeyString(std::string_view keyEnumName, std::string& propertyName,
                                 std::string& type, std::string& prefsManagerName) {
    propertyName.clear();
    type.clear();
    prefsManagerName.clear();
    const size_t first = keyEnumName.find('_');
    const size_t last = keyEnumName.rfind('_');
    // Rejecting a final underscore also guarantees that a character follows the first one, which
    // the read of the store letter below relies on.
    if (first == std::string_view::npos || last + 1 == keyEnumName.size()) return false;
    const auto underscores = std::count(keyEnumName.begin(), keyEnumName.end(), '_');
    if (underscores > 2) return false;

    propertyName = keyEnumName.substr(0, first);
    type = keyEnumName.substr(last + 1);
    // "Level_d_int" gives property "Level", letter 'd' and type "int", so it goes to the plain
    // store. With a single underscore, as in "Level_int", there is no letter and the plain store
    // is used too. Only the first character after the first underscore counts, and only 'E' or 'e'
    // selects the protected store.
    const char storeLetter = underscores == 2 ? keyEnumName[first + 1] : '\0';
    prefsManagerName = storeLetter == 'E' || storeLetter == 'e' ? kEncryptedPrefsManagerName
                                                                : kDefaultPrefsManagerName;
    return true;
}

std::shared_ptr<IPrefsManager> DataManager::GetManager(std::string_view prefsManager) {
    const bool encrypted = prefsManager == kEncryptedPrefsManagerName;
    if (!encrypted && prefsManager != kDefaultPrefsManagerName) return nullptr;
    if (gInstance) {
        const auto& own =
            encrypted ? gInstance->_encryptedPrefsManager : gInstance->_defaultPrefsManager;
        // The member is still null if this is called while OnCreate is building the stores; the
        // code below then makes a separate one.
        if (own) return own;
    }
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return MakeManager(*world, prefsManager, std::make_shared<EngineJsonConverter>());
}

IPrefsManager* DataManager::GetManager(game::PrefsKey prefsKey) const {
    const auto it = _keyManagers.find(prefsKey);
    return it == _keyManagers.end() ? nullptr : it->second.get();
}

// Any name other than the plain store's yields the protected one, so callers must pass one of the
// two known names; GetManager filters out the rest.
std::shared_ptr<IPrefsManager> DataManager::MakeManager(
    engine::World& world, std::string_view prefsManager,
    std::shared_ptr<const IJsonConverter> jsonConverter) {
    engine::PrefsStore& store = world.Module<engine::Prefs>().Store();
    if (prefsManager == kDefaultPrefsManagerName)
        return std::make_shared<dravent::DefaultPrefsManager>(std::move(jsonConverter), store,
                                                              world.Log());
    // Failed settings are logged but still handed over: the protected store is created anyway,
    // returns defaults and refuses writes, so callers get a store object either way.
    engine::Result<ProtectedPrefsSettings> settings = ProtectedPrefsSettings::LoadFor(world);
    if (!settings)
        world.Log().Error(settings.ErrorMessage() +
                          "; the protected preference store will not save anything");
    return std::make_shared<EncryptedPrefs>(std::move(jsonConverter), store, world.Log(),
                                            world.GetRandom(), std::move(settings));
}

bool DataManager::GetKeyValue(game::PrefsKey prefsKey, std::string& value, bool& json) {
    value.clear();
    json = false;
    std::string propertyName, type, prefsManagerName;
    if (!ParseKeyString(engine::EnumToString(prefsKey), propertyName, type, prefsManagerName))
        return false;
    // Held as a shared_ptr because the store may be a temporary one that nothing else owns.
    const std::shared_ptr<IPrefsManager> manager = GetManager(prefsManagerName);
    if (!manager) return false;
    ValueText(*manager, prefsKey, type, value, json);
    return true;
}

void DataManager::ValueText(const IPrefsManager& store, game::PrefsKey prefsKey,
                            std::string_view type, std::string& value, bool& json) {
    json = false;
    if (type == "Int" || type == "int") {
        value = std::to_string(store.GetInt(prefsKey, 0));
    } else if (type == "Float" || type == "float") {
        value = FloatText(store.GetFloat(prefsKey, 0.0f));
    } else if (type == "Bool" || type == "bool") {
        // Only exactly 1 shows as "true"; a stored 2 shows as "false".
        value = store.GetInt(prefsKey, 0) == 1 ? "true" : "false";
    } else {
        // Text and JSON values are shown as stored: decoding raw text as JSON would blank it.
        json = !(type == "String" || type == "string");
        value = store.GetString(prefsKey, {});
    }
}

}  // namespace dravent
