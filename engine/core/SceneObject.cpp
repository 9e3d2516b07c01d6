/*
 * Implements a scene node: its component list, its transform and its active state. The list owns
 * the components and holds the transform at index 0, with _transform as a raw shortcut to the same
 * object, so both must change together. Activity is cached per object and pushed down the tree by
 * RefreshActive; in a running scene that also switches components on or off through the World,
 * whose hooks may change the hierarchy meanwhile.
 */
#include "engine/core/SceneObject.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), _scene(&scene) {
    if (!transform) transform = std::make_unique<Transform>();
    transform->_owner = this;
    _transform = transform.get();
    // Room for a transform and the two most objects add (a mesh and its renderer) in the one
    // allocation the list makes anyway: the smallest heap block holds three.
    _components.reserve(3);
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Components go first (last added first); their handles read empty from here on.
    while (!_components.empty()) _components.pop_back();
}

World* SceneObject::FindWorld() const {
    return _scene->GetWorld();
}

World& SceneObject::GetWorld() const {
    World* world = _scene->GetWorld();
    assert(world && "a stored object (template) has no world");
    return *world;
}

bool SceneObject::Awake() const {
    return _scene->IsRunning() && !_building && !_destroying;
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    _layer = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->Children()) child->Owner().SetLayerRecursively(layer);
}

// Under an inactive parent this just records the flag: the object stays inactive in the hierarchy
// and takes effect once the parent is activated.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const Transform* parent = _transform->Parent();
    const bool now = _activeSelf && (!parent || parent->Owner()._activeInHierarchy);
    // Children depend on this object through the cached flag alone, so when it keeps its value the
    // whole subtree can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    _transform->OnActiveChanged();
    if (!Awake()) {
        for (Transform* child : _transform->Children()) child->Owner().RefreshActive();
        return;
    }
    World& world = GetWorld();
    Ref<SceneObject> self(this);
    if (now) {
        // Parents first, as the hierarchy wakes.
        for (size_t i = 0; i < _components.size() && self; ++i) {
            // Refers to the component itself, not to the list entry, so it stays good when a hook
            // adds a component and the list reallocates.
            Component& c = *_components[i];
            world.SetComponentLive(c, true);
        }
    } else {
        world.StopRoutinesOf(*this);
        for (size_t i = 0; i < _components.size() && self; ++i)
            world.SetComponentLive(*_components[i], false);
    }
    if (!self) return;
    // Copy: hooks may re-parent children.
    const std::vector<Transform*> children = _transform->Children();
    for (Transform* child : children) {
        Ref<SceneObject> c(&child->Owner());
        if (c && child->Parent() == _transform) c->RefreshActive();
    }
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> component = type.create ? type.create() : nullptr;
    if (!component) return nullptr;
    // Stays valid for a Transform type too, since ReplaceTransform installs this very object
    // rather than a copy.
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // A transform must not be appended like other components: there is exactly one, at index 0, so
    // the new one takes over the place of the old.
    if (auto* transform = dynamic_cast<Transform*>(component.get())) {
        component.release();
        ReplaceTransform(std::unique_ptr<Transform>(transform));
        return;
    }
    component->_owner = this;
    Component& ref = *component;
    _components.push_back(std::move(component));
    // Comes after the owner is set and the component is listed, so its hooks can already find it
    // through the object.
    if (Awake() && _activeInHierarchy) GetWorld().SetComponentLive(ref, true);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform& old = *_transform;
    replacement->_owner = this;
    replacement->_localPosition = old._localPosition;
    replacement->_localRotation = old._localRotation;
    replacement->_localScale = old._localScale;
    replacement->_parent = old._parent;
    replacement->_children = old._children;
    for (Transform* child : replacement->_children) child->_parent = replacement.get();
    auto& siblings = old._parent ? old._parent->_children : _scene->_roots;
    // Overwrites the entry in place, which keeps the sibling order: a transform that was second
    // among its siblings is still second.
    for (auto& s : siblings)
        if (s == &old) s = replacement.get();
    _transform = replacement.get();
    // Has to follow the last read of the old transform, because the assignment destroys it. By now
    // the parent or root list, the children and _transform all point to the new one.
    _components[0] = std::move(replacement);  // frees the old transform; its handles read empty
    _transform->Invalidate();
}

}  // namespace engine
