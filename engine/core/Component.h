#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Component;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // pointing from the other object towards this one
    float separation = 0;
};

// What a contact hook is told about the other side. Valid for the duration of the call.
struct Collision {
    SceneObject* other = nullptr;
    Component* otherCollider = nullptr;
    Component* otherBody = nullptr;
    std::span<const ContactPoint> contacts;
    Vec3 relativeVelocity{0};
};

// Which hooks a component type overrides; the frame loop only walks types that have one.
enum HookBits : uint32_t {
    kHookTick = 1u << 0,
    kHookLateTick = 1u << 1,
    kHookPhysicsTick = 1u << 2,
    kHookStart = 1u << 3,
    kHookContacts = 1u << 4,
};

// Per-type facts: the type's name in files, how to make one, which hooks it overrides.
struct ComponentType {
    std::string_view name;
    std::unique_ptr<Component> (*create)();
    uint32_t hooks;
    // Copies every reflected field from one of this type to another without visiting them, as
    // a copy through Reflect would leave them (a tree copy does this per component). Null: the
    // fields are copied through Reflect. A type gives it by declaring its own
    // `void CopyDataFrom(const T&, const ObjectRemap&)`; an inherited one does not count.
    void (*copyData)(const Component& from, Component& to, const ObjectRemap& remap);

    template <class T>
    static const ComponentType& Of();
};

// Base of every component. Hooks are public so the engine can call them; nothing else should.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual const ComponentType& Type() const = 0;
    // Serialised fields, in a fixed order: see Reflection.h.
    virtual void Reflect(FieldVisitor&) {}

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnTick() {}
    virtual void OnLateTick() {}
    virtual void OnPhysicsTick() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin(const Collision&) {}
    virtual void OnContactStay(const Collision&) {}

private:
    friend class SceneObject;
    friend class World;
    friend class Transform;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;  // OnCreate has run
    bool _started = false;  // OnStart has run
    bool _live = false;     // OnEnable has run and OnDisable not since
    bool _startQueued = false;
    uint64_t _liveSinceFrame = 0;
    int32_t _listSlot[3] = {-1, -1, -1};  // positions in the world's tick lists
};

namespace detail {
template <class T>
uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnTick), void (Component::*)()>) mask |= kHookTick;
    if constexpr (!std::is_same_v<decltype(&T::OnLateTick), void (Component::*)()>)
        mask |= kHookLateTick;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsTick), void (Component::*)()>)
        mask |= kHookPhysicsTick;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) mask |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin),
                                  void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::OnContactStay),
                                  void (Component::*)(const Collision&)>)
        mask |= kHookContacts;
    return mask;
}
}  // namespace detail

namespace detail {
template <class T>
concept HasOwnCopyData = requires {
    { &T::CopyDataFrom } -> std::same_as<void (T::*)(const T&, const ObjectRemap&)>;
};
}  // namespace detail

template <class T>
const ComponentType& ComponentType::Of() {
    static const ComponentType type{
        T::kTypeName,
        []() -> std::unique_ptr<Component> {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                return std::make_unique<T>();
            else
                return nullptr;
        },
        detail::HookMaskOf<T>(),
        [] {
            void (*copy)(const Component&, Component&, const ObjectRemap&) = nullptr;
            if constexpr (detail::HasOwnCopyData<T>)
                copy = [](const Component& from, Component& to, const ObjectRemap& remap) {
                    static_cast<T&>(to).CopyDataFrom(static_cast<const T&>(from), remap);
                };
            return copy;
        }()};
    return type;
}

}  // namespace engine

// Inside every concrete component class: ENGINE_COMPONENT(ClassName)
#define ENGINE_COMPONENT(T)                                \
public:                                                    \
    static constexpr std::string_view kTypeName = #T;      \
    const ::engine::ComponentType& Type() const override { \
        return ::engine::ComponentType::Of<T>();           \
    }                                                      \
                                                           \
private:
