#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"

namespace engine {

namespace detail {
size_t NextModuleSlot();
// A number per module type, the same in every world: finding a module is an index, not a
// search (physics and tweens find theirs many times a frame).
template <class M>
size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
}
}  // namespace detail

// Component types by their names in files.
class ComponentRegistry {
public:
    template <class T>
    void Register() {
        Add(ComponentType::Of<T>());
    }
    void Add(const ComponentType& type) { _types[std::string(type.name)] = &type; }
    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string_view> Names() const;

private:
    std::map<std::string, const ComponentType*, std::less<>> _types;
};

// The running game: the scenes, time, the frame loop and the engine modules.
class World {
public:
    explicit World(uint64_t seed = 0x5eed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running now: the most recently made one still alive. For the few
    // class-wide services that must find their world without being handed it.
    static World* Current();

    // One frame (DESIGN §3). The delta is clamped to 1/3 s.
    void Step(float unscaledDelta);

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    PlatformLog& Log() { return _log; }
    RoutineRunner& Routines() { return *_routines; }
    ComponentRegistry& Components() { return _registry; }
    const ComponentRegistry& Components() const { return _registry; }

    // The data folder (saves, logs). Empty until the application sets it.
    const std::filesystem::path& DataDir() const { return _dataDir; }
    void SetDataDir(std::filesystem::path dir) { _dataDir = std::move(dir); }

    // Scenes.
    Scene& ActiveScene() { return *_active; }
    Scene& KeptScene() { return *_kept; }
    // Replaces the active scene at the end of this frame; kept objects stay.
    void LoadScene(std::unique_ptr<Scene> scene);
    bool HasPendingScene() const { return _pendingScene != nullptr; }
    // Raised after a loaded scene has replaced the previous one and its objects are awake.
    Event<Scene&>& OnSceneActivated() { return _onSceneActivated; }
    // The object's whole hierarchy lives until the end of the run.
    void KeepAcrossScenes(SceneObject& object);

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a stored or live object tree. References inside the copied tree point to the
    // copies; all others are kept. The copy goes under parent (local pose kept) or to the root
    // of the active scene.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation, Transform* parent = nullptr);
    // A copy at the root of the given scene: a stored template or a scene being loaded.
    SceneObject& Instantiate(const SceneObject& original, Scene& target);
    template <class T>
    T& Instantiate(const T& componentOnOriginal, Transform* parent = nullptr);

    // At the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);

    // The first active object with this name in the running scenes; nullptr when none.
    SceneObject* FindObject(std::string_view name) const;
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        std::vector<T*> found;
        FindComponents(found, includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    // Modules.
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(*this, std::forward<Args>(args)...);
        M& ref = *module;
        InsertModule(detail::ModuleSlot<M>(), std::move(module));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        const size_t slot = detail::ModuleSlot<M>();
        return slot < _modulesBySlot.size() ? static_cast<M*>(_modulesBySlot[slot]) : nullptr;
    }
    // Made on first use when the world alone can make it; one that needs more (the asset
    // database needs its root) must be added first, and asking before is a program error.
    template <class M>
    M& Module() {
        if (M* m = FindModule<M>()) return *m;
        if constexpr (std::is_constructible_v<M, World&>)
            return AddModule<M>();
        else
            NoSuchModule(typeid(M));
    }

private:
    // Only components and scene objects tell the world about their life.
    friend class Component;
    friend class SceneObject;
    void SetComponentLive(Component& component, bool live);
    void AwakenTree(SceneObject& root);
    void StopRoutinesOf(SceneObject& object);

    enum List { kTickList = 0, kLateList = 1, kPhysicsList = 2 };

    void InsertModule(size_t slot, std::unique_ptr<WorldModule> module);
    [[noreturn]] static void NoSuchModule(const std::type_info& type);
    template <class Fn>
    void ForModules(Fn&& fn);
    void RunList(List list, void (Component::*hook)());
    void RunPendingStarts();
    void AddToList(List list, Component& component);
    void RemoveFromList(List list, Component& component);
    void CompactLists();
    void RunDeferredDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ActivatePendingScene();
    SceneObject& CloneInto(const SceneObject& original, Scene& target, Transform* parent);
    static void CopyTreeFields(const SceneObject& from, SceneObject& to, const ObjectRemap& remap,
                               FieldList& a, FieldList& b);
    SceneObject& CopyTree(const SceneObject& original, Scene& target, Transform* parent);
    void SettleAndAwaken(SceneObject& copy);

    World* _previous = nullptr;
    Time _time;
    Random _random;
    PlatformLog _log;
    ComponentRegistry _registry;
    std::unique_ptr<RoutineRunner> _routines;
    std::filesystem::path _dataDir;

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _kept;
    std::unique_ptr<Scene> _pendingScene;
    Event<Scene&> _onSceneActivated;

    std::vector<Component*> _lists[3];
    bool _listHoles = false;
    int _iterating = 0;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _dueStarts;  // RunPendingStarts' list, kept for its capacity
    // Kept for their capacity: the field lists of tree copies and AwakenTree's walk order
    // (each taken out while in use, in case a hook leads back in).
    FieldList _copyScratch[2];
    std::vector<Ref<SceneObject>> _awakenOrder;

    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingDestroy> _pendingDestroys;

    std::vector<std::unique_ptr<WorldModule>> _modules;  // sorted by Order()
    std::vector<WorldModule*> _modulesBySlot;            // by detail::ModuleSlot; null where none
};

template <class T>
T& World::Instantiate(const T& componentOnOriginal, Transform* parent) {
    const SceneObject& original = componentOnOriginal.Owner();
    SceneObject& copy = Instantiate(original, parent);
    // The copy of the component: same index on the copied root.
    for (size_t i = 0; i < original.ComponentCount(); ++i)
        if (&original.ComponentAt(i) == &componentOnOriginal)
            return static_cast<T&>(copy.ComponentAt(i));
    return *copy.GetComponent<T>();
}

template <class T>
void World::FindComponents(std::vector<T*>& out, bool includeInactive) const {
    for (const Scene* scene : {_active.get(), _kept.get()})
        for (Transform* root : scene->Roots())
            root->Owner().GetComponentsInChildren(out, includeInactive);
}

}  // namespace engine
