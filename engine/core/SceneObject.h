#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A node of a scene: name, tag, layer, an own active flag, one transform and components.
// Made by Scene::CreateObject or World::CreateObject / Instantiate; owned by its scene.
class SceneObject final : public Object {
public:
    // With a plain Transform unless given one (of a subclass).
    SceneObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform = nullptr);
    ~SceneObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    // The world this object lives in; nullptr for stored objects (templates).
    World* FindWorld() const;
    World& GetWorld() const;

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Components. Adding runs the new component's creation and enable hooks at once when the
    // object is active in a running scene. Adding a Transform subclass replaces the transform.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // By type description (loading): nullptr when the type cannot be made.
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // Self first, then descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then ancestors upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const;

    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components[index]; }

    bool IsBeingDestroyed() const { return _destroying; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    friend class Component;

    // A final type that declares its own Type() is told by that type's identity: a failing
    // dynamic_cast compares type names, and lookups up a hierarchy fail on most components.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && requires {
                          { &T::Type } -> std::same_as<const ComponentType& (T::*)() const>;
                      }) {
            return &c->Type() == &ComponentType::Of<T>() ? static_cast<T*>(c) : nullptr;
        } else if constexpr (std::is_base_of_v<Component, T> &&
                             requires(Component * p) { static_cast<T*>(p); }) {
            // Whether a dynamic type is a T never changes: the answer is kept per type (and
            // thread), so the name compares of a failing dynamic_cast run once per type.
            static thread_local KindMemo memo;
            const std::type_info* type = &typeid(*c);
            KindMemo::Slot& slot = memo.slots[KindMemo::IndexOf(type)];
            if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};
            return slot.isT ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    struct KindMemo {
        struct Slot {
            const std::type_info* type = nullptr;
            bool isT = false;
        };
        static constexpr size_t kSlots = 32;
        static size_t IndexOf(const std::type_info* type) {
            return (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
        }
        Slot slots[kSlots];
    };

    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    // Recomputes active-in-hierarchy below this object and runs enable/disable hooks.
    void RefreshActive();
    // Hooks run only for objects in a running scene that are not still being built.
    bool Awake() const;

    Scene* _scene;
    size_t _sceneIndex = 0;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    Transform* _transform = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _building = false;  // being instantiated: hooks wait until the copy is complete
    bool _destroying = false;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (Transform* child : _transform->Children())
        child->Owner().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        if (!includeInactive && !o._activeInHierarchy) continue;
        if (auto* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInParent(std::vector<T*>& out, bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        if (includeInactive || o._activeInHierarchy) o.GetComponents(out);
    }
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace engine
