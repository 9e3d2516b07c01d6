/*
 * Builds one pool per usable template at creation and afterwards picks pools by type string. Get
 * and GetTemplate are given the string, while Return and Remove read it from the object's own
 * ITypedElement, so a copy must report the same type as its template to find its way back. The
 * pools are held by reference, and lookups allow for one that has been destroyed.
 */
#include "framework/pooling/PoolsManager.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/pooling/ITypedElement.h"

namespace dravent {

void PoolsManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_templatesForPooling", _templatesForPooling);
    engine::Field(v, "_initialCountPerType", _initialCountPerType);
}

void PoolsManager::Error(const std::string& text) const {
    GetWorld().Log().Error(text);
}

void PoolsManager::OnCreate() {
    // Leaves before any pool is made, so later Get calls log an error and return nullptr.
    if (GetTransform().ChildCount() > 0) {
        SetEnabled(false);
        Error("Remove all children from this game object: " + Owner().Name());
        return;
    }
    _pools.clear();
    for (size_t slot = 0; slot < _templatesForPooling.size(); ++slot) {
        const engine::SceneObject* templateObject = _templatesForPooling[slot].Get();
        if (!templateObject) {
            Error(
                fmt::format("PoolsManager on '{}': _templatesForPooling slot {} is empty; skipped",
                            Owner().Name(), slot));
            continue;
        }
        // Checked before the pool is made, so that a bad entry leaves no stray pool behind.
        const auto* typed = templateObject->GetComponent<ITypedElement>();
        if (!typed) {
            Error("No type found on prefab '" + templateObject->Name() + "'");
            continue;
        }
        std::string type = typed->TypeAsString();
        // The first slot with a type wins: for types A, B, A the third is skipped. FindEntry is
        // used because an entry counts even if its pool is gone.
        if (FindEntry(type)) {
            Error(fmt::format(
                "PoolsManager on '{}': duplicate template '{}' in slot {}: type '{}' already has "
                "a pool; skipped",
                Owner().Name(), templateObject->Name(), slot, type));
            continue;
        }
        Pool& pool = Pool::Create(GetWorld(), templateObject, _initialCountPerType, "Pool");
        _pools.emplace_back(std::move(type), engine::Ref<Pool>(&pool));
    }
}

std::vector<std::string> PoolsManager::AvailableTypeStrings() const {
    std::vector<std::string> types;
    for (const auto& [type, pool] : _pools) types.push_back(type);
    return types;
}

// Returning the entry lets a caller tell an unknown type (nullptr) from one whose pool is gone (an
// empty reference). It points into _pools, so it must not be kept across changes to the table.
const engine::Ref<Pool>* PoolsManager::FindEntry(std::string_view typeAsString) const {
    for (const auto& [type, pool] : _pools)
        if (type == typeAsString) return &pool;
    return nullptr;
}

Pool* PoolsManager::FindPool(std::string_view typeAsString) const {
    const engine::Ref<Pool>* entry = FindEntry(typeAsString);
    return entry ? entry->Get() : nullptr;
}

// A null object, one without a type and a type without a pool all give nullptr, which Return and
// Remove turn into false without logging.
Pool* PoolsManager::PoolOf(engine::SceneObject* sceneObject) const {
    if (!sceneObject) return nullptr;
    const auto* typed = sceneObject->GetComponent<ITypedElement>();
    return typed ? FindPool(typed->TypeAsString()) : nullptr;
}

engine::SceneObject* PoolsManager::Get(std::string_view typeAsString) {
    if (Pool* pool = FindPool(typeAsString)) return pool->Get();
    Error(fmt::format("PoolsManager on '{}': no pool for type '{}'", Owner().Name(), typeAsString));
    return nullptr;
}

const engine::SceneObject* PoolsManager::GetTemplate(std::string_view typeAsString) const {
    if (const Pool* pool = FindPool(typeAsString)) return pool->Template();
    Error(fmt::format("PoolsManager on '{}': no pool for type '{}'", Owner().Name(), typeAsString));
    return nullptr;
}

bool PoolsManager::Return(engine::SceneObject* sceneObject) {
    Pool* pool = PoolOf(sceneObject);
    // The type only selects the pool; the pool still refuses an object it has not handed out.
    return pool && pool->Return(sceneObject);
}

bool PoolsManager::Remove(engine::SceneObject* sceneObject) {
    Pool* pool = PoolOf(sceneObject);
    return pool && pool->Remove(sceneObject);
}

void PoolsManager::ReturnAll() {
    for (const auto& [type, pool] : _pools)
        if (pool) pool->ReturnAll();
}

// Destroys the copies but keeps the pools and their templates, so a later Get can make new ones.
void PoolsManager::RemoveAll() {
    for (const auto& [type, pool] : _pools)
        if (pool) pool->RemoveAll();
}

}  // namespace dravent
