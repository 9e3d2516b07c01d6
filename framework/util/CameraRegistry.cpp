/*
 * Keeps registered cameras in registration order, active ones in activation order, and maps from
 * name and tag to one entry per key. Entries are compared by shared pointer, not by content, so
 * Remove and Deactivate need the very pointer that was passed in before.
 */
#include "framework/util/CameraRegistry.h"

#include <algorithm>

namespace dravent {

namespace {
// An entry that is not in the list is ignored, so removing a camera that is already inactive does
// no harm.
void EraseFirst(std::vector<CameraRegistry::Entry>& list, const CameraRegistry::Entry& entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void CameraRegistry::Add(const Entry& entry) {
    _cameraInfos.push_back(entry);
    _nameMap[entry->name] = entry;
    _tagMap[entry->tag] = entry;
    _lastAdded = entry;
}

void CameraRegistry::Remove(const Entry& entry) {
    EraseFirst(_activeCameras, entry);
    EraseFirst(_cameraInfos, entry);
    // The entry must have left _cameraInfos by now, or Unmap could pick it as its own successor.
    Unmap(_nameMap, entry, &CameraInfo::name);
    Unmap(_tagMap, entry, &CameraInfo::tag);
}

void CameraRegistry::Unmap(KeyMap& map, const Entry& leaving, std::string CameraInfo::*key) {
    auto it = map.find((*leaving).*key);
    // Cameras A and B register in that order under one name, so the key holds B. Removing A stops
    // here and changes nothing; removing B hands the key to A.
    if (it == map.end() || it->second != leaving) return;
    // The latest registered camera left with the same key takes it over.
    auto next = std::find_if(_cameraInfos.rbegin(), _cameraInfos.rend(),
                             [&](const Entry& e) { return (*e).*key == (*leaving).*key; });
    if (next == _cameraInfos.rend())
        map.erase(it);
    else
        it->second = *next;
}

void CameraRegistry::Activate(const Entry& entry) {
    _activeCameras.push_back(entry);
    _lastActivated = entry;
}

void CameraRegistry::Deactivate(const Entry& entry) {
    EraseFirst(_activeCameras, entry);
}

CameraRegistry::Entry CameraRegistry::GetActiveByName(std::string_view name) const {
    // Scans from the front, so the camera activated earliest wins here, while the maps favour the
    // one registered last.
    for (const Entry& e : _activeCameras)
        if (e->name == name) return e;
    return nullptr;
}

CameraRegistry::Entry CameraRegistry::GetActiveByTag(std::string_view tag) const {
    for (const Entry& e : _activeCameras)
        if (e->tag == tag) return e;
    return nullptr;
}

CameraRegistry::Entry CameraRegistry::Lookup(const KeyMap& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

CameraRegistry::Entry CameraRegistry::GetByName(std::string_view name) const {
    return Lookup(_nameMap, name);
}

CameraRegistry::Entry CameraRegistry::GetByTag(std::string_view tag) const {
    return Lookup(_tagMap, tag);
}

}  // namespace dravent
