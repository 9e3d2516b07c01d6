/*
 * Ties a camera's registry entry to the life of a component. Creation builds one CameraInfo and
 * adds it, enabling and disabling put that same shared entry in and out of the active list, and
 * destruction removes it. The static lookups read from the other side: they find the current
 * world's registry and send their query through Ask.
 */
#include "framework/util/CameraHelpers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace dravent {

CameraRegistry* CameraHelpers::CurrentRegistry() {
    engine::World* world = engine::World::Current();
    return world ? world->FindModule<CameraRegistry>() : nullptr;
}

namespace {
// Some queries return a reference to an entry and others a value; both become an Entry copy here,
// and a missing registry becomes a null one.
template <class Query>
CameraHelpers::Entry Ask(CameraRegistry* registry, Query&& query) {
    return registry ? CameraHelpers::Entry(query(*registry)) : CameraHelpers::Entry();
}
}  // namespace

CameraHelpers::Entry CameraHelpers::LastAdded() {
    return Ask(CurrentRegistry(), [](CameraRegistry& r) { return r.LastAdded(); });
}
CameraHelpers::Entry CameraHelpers::LastActivated() {
    return Ask(CurrentRegistry(), [](CameraRegistry& r) { return r.LastActivated(); });
}
CameraHelpers::Entry CameraHelpers::GetActiveByName(std::string_view name) {
    return Ask(CurrentRegistry(), [&](CameraRegistry& r) { return r.GetActiveByName(name); });
}
CameraHelpers::Entry CameraHelpers::GetActiveByTag(std::string_view tag) {
    return Ask(CurrentRegistry(), [&](CameraRegistry& r) { return r.GetActiveByTag(tag); });
}
CameraHelpers::Entry CameraHelpers::GetByName(std::string_view name) {
    return Ask(CurrentRegistry(), [&](CameraRegistry& r) { return r.GetByName(name); });
}
CameraHelpers::Entry CameraHelpers::GetByTag(std::string_view tag) {
    return Ask(CurrentRegistry(), [&](CameraRegistry& r) { return r.GetByTag(tag); });
}

void CameraHelpers::OnCreate() {
    engine::SceneObject& object = Owner();
    _camera = object.GetComponent<engine::Camera>();
    // Only a warning: the entry is still registered and can be looked up, so users of an entry
    // must expect an empty link.
    if (!_camera)
        GetWorld().Log().Warning("CameraHelpers on '" + object.Name() +
                                 "': no Camera component on the same object; registered without");
    auto info = std::make_shared<CameraInfo>();
    info->name = object.Name();
    info->link = _camera;
    info->tag = object.Tag();
    // Filled in first, then held as a pointer to const: the registry finds its map keys again
    // through this name and tag, so they must not change afterwards.
    _cameraInfo = info;
    GetWorld().Module<CameraRegistry>().Add(_cameraInfo);
}

void CameraHelpers::OnEnable() {
    GetWorld().Module<CameraRegistry>().Activate(_cameraInfo);
}

void CameraHelpers::OnDisable() {
    // FindModule rather than Module, so that a disable with no registry present does not create
    // one just to remove an entry from it.
    if (auto* registry = GetWorld().FindModule<CameraRegistry>()) registry->Deactivate(_cameraInfo);
}

void CameraHelpers::OnDestroy() {
    if (auto* registry = GetWorld().FindModule<CameraRegistry>()) registry->Remove(_cameraInfo);
}

}  // namespace dravent
