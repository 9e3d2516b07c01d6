/*
 * Hands out copies of a template and takes them back, making a new one only when no idle copy is
 * left. Between calls a copy stands in the full list and in either the active or the inactive one;
 * Get and Return move it between those two, and Remove takes it out before destroying it. The
 * lists are changed before a copy is switched or its IPoolable is told, so code run by those steps
 * meets the new state.
 */
#include "framework/pooling/Pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"
#include "framework/pooling/PoolableElement.h"

namespace dravent {

namespace {

template <class List>
bool EraseFirst(List& list, const engine::SceneObject* object) {
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

IPoolable* PoolableOf(engine::SceneObject& copy) {
    return copy.GetComponent<IPoolable>();
}

}  // namespace

Pool* Pool::Create(const engine::SceneObject* templateObject, int initialCount, std::string name) {
    engine::World* world = engine::World::Current();
    // With NDEBUG the assert vanishes, and a missing world gives nullptr instead.
    assert(world && "Pool::Create needs a running world");
    if (!world) return nullptr;
    return &Create(*world, templateObject, initialCount, std::move(name));
}

Pool& Pool::Create(engine::World& world, const engine::SceneObject* templateObject,
                   int initialCount, std::string name) {
    Pool& pool = world.CreateObject(std::move(name)).AddComponent<Pool>();
    // Held only to copy from; the pool never changes its template.
    pool._template = const_cast<engine::SceneObject*>(templateObject);
    pool._initialCount = initialCount;
    // Template and count are set only after AddComponent, so the filling has to be started here.
    pool.InitializeItems();
    return pool;
}

void Pool::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_template", _template);
    engine::Field(v, "_initialCount", _initialCount);
}

void Pool::OnCreate() {
    InitializeItems();
}

void Pool::InitializeItems() {
    // Tops up instead of filling anew: a count of 5 with 3 copies present makes 2, and zero or
    // less makes none, so calling again is harmless.
    const int missing = _initialCount - static_cast<int>(_allItemsList.size());
    for (int i = 0; i < missing; ++i)
        if (!GetTemplateInstance(false)) return;
}

engine::SceneObject* Pool::GetTemplateInstance(bool activeAfterAdding) {
    if (!_template) {
        GetWorld().Log().Error(fmt::format(
            "Pool on '{}': no template to copy (set _template); no copy made", Owner().Name()));
        return nullptr;
    }
    engine::SceneObject& copy = GetWorld().Instantiate(*_template, &GetTransform());
    // The number is the list size before adding, so the first copy of Line is Pooled_Line_0. After
    // a removal a number can come up twice, so names are no keys.
    copy.SetName(fmt::format("Pooled_{}_{}", _template->Name(), _allItemsList.size()));
    copy.AddComponent<PoolableElement>().SetPool(this);
    _allItemsList.emplace_back(&copy);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).emplace_back(&copy);
    if (copy.ActiveSelf() != activeAfterAdding) copy.SetActive(activeAfterAdding);
    return &copy;
}

void Pool::ForgetDestroyed() {
    auto gone = [](const engine::Ref<engine::SceneObject>& r) { return !r; };
    std::erase_if(_allItemsList, gone);
    std::erase_if(_activeItemsList, gone);
    std::erase_if(_inactiveItemsList, gone);
}

engine::SceneObject* Pool::Get() {
    engine::SceneObject* copy = nullptr;
    while (!copy && !_inactiveItemsList.empty()) {
        // The sweep drops at least this empty handle, so the loop gets shorter each time and ends.
        if (!_inactiveItemsList.back()) {
            // Destroyed by other code while idle: it can never be handed out again.
            ForgetDestroyed();
            continue;
        }
        copy = _inactiveItemsList.back().Get();
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(copy);
        copy->SetActive(true);
    }
    if (!copy) copy = GetTemplateInstance(true);
    if (!copy) return nullptr;
    // If the copy is destroyed while its activation is announced, this reference gives nullptr,
    // not a dangling pointer.
    engine::Ref<engine::SceneObject> alive(copy);
    if (IPoolable* poolable = PoolableOf(*copy)) poolable->OnActivated_();
    return alive.Get();
}

bool Pool::Return(engine::SceneObject* sceneObject) {
    // Only a copy that is out can come back: null, a foreign object or a second return gives false
    // and no notification.
    if (!sceneObject || !EraseFirst(_activeItemsList, sceneObject)) return false;
    engine::Ref<engine::SceneObject> alive(sceneObject);
    _inactiveItemsList.emplace_back(sceneObject);
    sceneObject->SetActive(false);
    if (alive)
        if (IPoolable* poolable = PoolableOf(*sceneObject)) poolable->OnDeactivated_();
    return true;
}

void Pool::ReturnAll() {
    // Return edits _activeItemsList, so the loop walks a snapshot and checks each handle in case
    // an earlier return destroyed a later copy.
    const ObjectList snapshot = _activeItemsList;
    for (const auto& copy : snapshot)
        if (copy) Return(copy.Get());
    ForgetDestroyed();
}

bool Pool::Remove(engine::SceneObject* sceneObject) {
    if (!sceneObject || !EraseFirst(_allItemsList, sceneObject)) return false;
    engine::Ref<engine::SceneObject> alive(sceneObject);
    // Deactivates a copy that is out and puts it on the idle list; for an idle one it does
    // nothing. Either way the next line takes it off that list.
    Return(sceneObject);
    EraseFirst(_inactiveItemsList, sceneObject);
    if (alive) GetWorld().Destroy(sceneObject);
    return true;
}

void Pool::RemoveAll() {
    const ObjectList snapshot = _allItemsList;
    for (const auto& copy : snapshot)
        if (copy) Remove(copy.Get());
    ForgetDestroyed();
}

}  // namespace dravent
