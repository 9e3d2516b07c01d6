#pragma once
#include "framework/data/IPrefsManager.h"

namespace game {
class DataContainer;
}

namespace dravent {

// The single entry point to everything the game persists.
class IDataManager {
public:
    virtual ~IDataManager() = default;

    virtual IPrefsManager& EncryptedPrefsManager() = 0;
    virtual IPrefsManager& DefaultPrefsManager() = 0;
    virtual game::DataContainer& DataContainer() = 0;
};

}  // namespace dravent
