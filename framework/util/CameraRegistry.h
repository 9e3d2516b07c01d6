#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldModule.h"
#include "framework/util/CameraInfo.h"

namespace dravent {

// The cameras that CameraHelpers components registered in one world. Lives in the world, so a
// new world starts with an empty registry.
//
// Name and tag maps: the most recently registered camera with a name (or tag) wins; when it is
// destroyed, the latest registered one left with that name takes the key, and the key goes when
// none is left. Entries keep the name and tag their object had when it registered.
class CameraRegistry final : public engine::WorldModule {
public:
    using Entry = std::shared_ptr<const CameraInfo>;

    explicit CameraRegistry(engine::World& world) : WorldModule(world) {}

    void Add(const Entry& entry);
    void Remove(const Entry& entry);
    void Activate(const Entry& entry);
    void Deactivate(const Entry& entry);

    const std::vector<Entry>& CameraInfos() const { return _cameraInfos; }
    const std::vector<Entry>& ActiveCameras() const { return _activeCameras; }
    // May name an entry whose camera is gone; empty before the first.
    const Entry& LastAdded() const { return _lastAdded; }
    const Entry& LastActivated() const { return _lastActivated; }

    Entry GetActiveByName(std::string_view name) const;
    Entry GetActiveByTag(std::string_view tag) const;
    Entry GetByName(std::string_view name) const;
    Entry GetByTag(std::string_view tag) const;

private:
    using KeyMap = std::map<std::string, Entry, std::less<>>;
    static Entry Lookup(const KeyMap& map, std::string_view key);
    void Unmap(KeyMap& map, const Entry& leaving, std::string CameraInfo::*key);

    std::vector<Entry> _cameraInfos;
    std::vector<Entry> _activeCameras;
    KeyMap _tagMap;
    KeyMap _nameMap;
    Entry _lastAdded;
    Entry _lastActivated;
};

}  // namespace dravent
