/*
 * Runs a world: steps its frames, takes components from creation to destruction, swaps scenes,
 * copies object trees and holds the modules. Step fixes the order within a frame, and what Destroy
 * and LoadScene have queued is carried out near its end, after the ticks and rendering.
 * SetComponentLive enters components in the per-hook lists that Step walks and queues their start.
 * Hooks may destroy or add objects while the world is at work, so the code keeps Refs across them,
 * walks copies or indexes, and checks again after a hook returns.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second;
}

std::vector<std::string_view> ComponentRegistry::Names() const {
    std::vector<std::string_view> names;
    // The views point at the names held by the types, not at the map's keys.
    for (const auto& [name, type] : _types) names.push_back(type->name);
    return names;
}

namespace {
World* gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

// Worlds nest: a new one becomes current and remembers the one before, which the destructor puts
// back.
World::World(uint64_t seed)
    : _previous(gCurrent),
      _random(seed),
      _routines(std::make_unique<RoutineRunner>(_time, _log)),
      _active(std::make_unique<Scene>("Untitled")),
      _kept(std::make_unique<Scene>("KeptAcrossScenes")) {
    _active->_world = this;
    _kept->_world = this;
    _registry.Register<Transform>();
    gCurrent = this;
}

World::~World() {
    // Objects die before the modules they may still call into in their destroy hooks.
    for (Scene* scene : {_active.get(), _kept.get()}) {
        // A copy, because each destroy takes its root out of the scene's own list. The Ref below
        // covers a root that another root's hooks have already destroyed.
        const std::vector<Transform*> roots = scene->Roots();
        for (Transform* root : roots) {
            Ref<SceneObject> object(&root->Owner());
            if (object) DestroyObjectNow(*object);
        }
    }
    // Routines go before the modules, and the modules leave from the back, the reverse of the
    // order they update in.
    _pendingScene.reset();
    _routines.reset();
    while (!_modules.empty()) _modules.pop_back();
    // If a newer world is current by now, it stays current.
    if (gCurrent == this) gCurrent = _previous;
}

// Frame.

template <class Fn>
void World::ForModules(Fn&& fn) {
    // By index: a module may add another while it runs.
    for (size_t i = 0; i < _modules.size(); ++i) fn(*_modules[i]);
}

void World::Step(float unscaledDelta) {
    _time.BeginFrame(unscaledDelta);

    ForModules([](WorldModule& m) { m.OnInput(); });

    // Runs as often as the clock asks, possibly not at all in a frame. Components tick before the
    // modules' fixed step, so the modules see what those ticks have set.
    while (_time.NextFixedStep()) {
        RunList(kPhysicsList, &Component::OnPhysicsTick);
        const float dt = _time.FixedDeltaTime();
        ForModules([dt](WorldModule& m) { m.OnFixedStep(dt); });
    }
    _time.EndFixedSteps();

    // Starts come before the ticks, so a component gets OnStart and its first OnTick in the same
    // frame.
    RunPendingStarts();
    RunList(kTickList, &Component::OnTick);
    _routines->ResumeFrameWaits();
    ForModules([](WorldModule& m) { m.OnUpdate(); });

    RunList(kLateList, &Component::OnLateTick);
    ForModules([](WorldModule& m) { m.OnLateUpdate(); });

    ForModules([](WorldModule& m) { m.OnRender(); });
    _routines->ResumeEndOfFrameWaits();

    // Comes after the ticks and rendering, so objects queued for destruction are still there for
    // the whole frame. Deferred destroys run before the old scene is torn down, and OnEndOfFrame
    // already sees the new one.
    RunDeferredDestroys();
    ActivatePendingScene();
    ForModules([](WorldModule& m) { m.OnEndOfFrame(); });
}

// Removal during a walk only leaves a null behind, so the indexes stay valid. CompactLists must
// therefore run before the counter goes up, and it does nothing in a nested walk. Live components
// that have not started yet are passed over.
void World::RunList(List list, void (Component::*hook)()) {
    CompactLists();
    ++_iterating;
    // Components that go live during the walk are appended and wait for the next frame.
    auto& components = _lists[list];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->_started) (c->*hook)();
    }
    --_iterating;
}

void World::RunPendingStarts() {
    if (_pendingStarts.empty()) return;
    const uint64_t frame = _time.FrameCount();
    // Those due move, in order, to a list kept between frames (taken out while it runs, in
    // case a start leads here again): a steady frame allocates nothing.
    std::vector<Ref<Component>> due = std::move(_dueStarts);
    due.clear();
    size_t kept = 0;
    for (auto& ref : _pendingStarts) {
        // A component that went live in the current frame stays queued until the frame count has
        // moved on. Dead refs take the other branch and are skipped below, which clears them from
        // the queue.
        if (ref && ref->_liveSinceFrame >= frame)
            _pendingStarts[kept++] = std::move(ref);
        else
            due.push_back(std::move(ref));
    }
    _pendingStarts.erase(_pendingStarts.begin() + static_cast<std::ptrdiff_t>(kept),
                         _pendingStarts.end());
    for (auto& ref : due) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even when the start is skipped, so SetComponentLive can queue the component
        // again.
        c->_startQueued = false;
        if (!c->_live || c->_started)
            continue;  // disabled before its start: starts when live again
        c->_started = true;
        c->OnStart();
    }
    due.clear();
    // Keeps the larger buffer, as a nested call may have put its own here meanwhile.
    if (due.capacity() > _dueStarts.capacity()) _dueStarts = std::move(due);
}

void World::AddToList(List list, Component& component) {
    component._listSlot[list] = static_cast<int32_t>(_lists[list].size());
    _lists[list].push_back(&component);
}

// Does nothing for a component that is not in the list, so callers can simply try all three. The
// slot is emptied rather than erased, because a walk may be under way and other components' slots
// must stay right.
void World::RemoveFromList(List list, Component& component) {
    const int32_t slot = component._listSlot[list];
    if (slot < 0) return;
    _lists[list][static_cast<size_t>(slot)] = nullptr;
    component._listSlot[list] = -1;
    _listHoles = true;
}

// Closes the holes in place and keeps the order: A, null, C becomes A, C, and C's slot goes from 2
// to 1. The slots must follow the move, since RemoveFromList clears by slot.
void World::CompactLists() {
    if (!_listHoles || _iterating > 0) return;
    for (int list = 0; list < 3; ++list) {
        auto& components = _lists[list];
        size_t out = 0;
        for (Component* c : components) {
            if (!c) continue;
            c->_listSlot[list] = static_cast<int32_t>(out);
            components[out++] = c;
        }
        components.resize(out);
    }
    _listHoles = false;
}

// Lifecycle.

void World::SetComponentLive(Component& c, bool live) {
    if (live) {
        Ref<Component> self(&c);
        // OnCreate runs once, even for a component that is disabled. The flag is set first so that
        // a hook leading back here does not run it again.
        if (!c._created) {
            c._created = true;
            c.OnCreate();
            if (!self) return;
        }
        // Tested after OnCreate, which may have disabled the component, started its object's
        // destruction or made it live already.
        if (c._live || !c._enabled || !c._owner->ActiveInHierarchy() || c._owner->_destroying)
            return;
        c._live = true;
        c._liveSinceFrame = _time.FrameCount();
        const uint32_t hooks = c.Type().hooks;
        // Listed before OnEnable, so that a disable from inside that hook finds the slots to
        // clear.
        if (hooks & kHookTick) AddToList(kTickList, c);
        if (hooks & kHookLateTick) AddToList(kLateList, c);
        if (hooks & kHookPhysicsTick) AddToList(kPhysicsList, c);
        c.OnEnable();
        if (!self) return;
        // OnEnable may have switched the component off again. One switched off and on before its
        // start stays queued only once, and one that has started is not started a second time.
        if (c._live && !c._started && !c._startQueued) {
            c._startQueued = true;
            _pendingStarts.push_back(self);
        }
    } else {
        if (!c._live) return;
        // Cleared before OnDisable, so a nested disable returns at the check above and the hook
        // does not run twice.
        c._live = false;
        for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), c);
        c.OnDisable();
    }
}

void World::AwakenTree(SceneObject& root) {
    Ref<SceneObject> self(&root);
    root._building = false;
    // Creation hooks see a fully built hierarchy below them.
    std::vector<Ref<SceneObject>> order = std::move(_awakenOrder);
    // The tree is listed in full, parents first, before the first hook runs, because hooks may
    // add, move or destroy objects.
    order.clear();
    auto collect = [&order](auto& collectRef, SceneObject& o) -> void {
        o._building = false;
        order.emplace_back(&o);
        for (Transform* child : o.GetTransform().Children()) collectRef(collectRef, child->Owner());
    };
    collect(collect, root);
    // In a scene that is not running only the building flags are cleared and no hook runs.
    if (root.GetScene().IsRunning())
        for (auto& ref : order) {
            SceneObject* o = ref.Get();
            if (!o || !o->ActiveInHierarchy() || o->_destroying) continue;
            // The size is read again each round, as a hook may add components, and the ref ends
            // the loop if a hook destroys the object.
            for (size_t i = 0; i < o->_components.size() && ref; ++i)
                SetComponentLive(*o->_components[i], true);
        }
    order.clear();
    if (order.capacity() > _awakenOrder.capacity()) _awakenOrder = std::move(order);
}

void World::StopRoutinesOf(SceneObject& object) {
    // Spares the walk over the components in the common case of no routines at all.
    if (_routines->RunningCount() == 0) return;
    for (auto& c : object._components) _routines->StopAllOwnedBy(c.get());
}

// Scenes.

void World::LoadScene(std::unique_ptr<Scene> scene) {
    // Only stored here; Step activates it at the end of the frame. A second call before then
    // replaces the first scene, which is freed.
    _pendingScene = std::move(scene);
}

void World::ActivatePendingScene() {
    if (!_pendingScene) return;
    // Taken out first, so a LoadScene call from a hook below waits for the next activation.
    std::unique_ptr<Scene> incoming = std::move(_pendingScene);
    const std::vector<Transform*> roots = _active->Roots();
    for (Transform* root : roots) {
        Ref<SceneObject> object(&root->Owner());
        if (object) DestroyObjectNow(*object);
    }
    // The old scene is freed only now, after its objects went through their destroy hooks. Objects
    // in the kept scene are not touched.
    _active = std::move(incoming);
    _active->_world = this;
    const std::vector<Transform*> newRoots = _active->Roots();
    for (Transform* root : newRoots) {
        Ref<SceneObject> object(&root->Owner());
        if (object) AwakenTree(*object);
    }
    _onSceneActivated.Raise(*_active);
}

void World::KeepAcrossScenes(SceneObject& object) {
    // The whole tree moves, not just the given object, since a tree belongs to one scene. It stops
    // being a root of the old scene before the move and becomes one of the kept scene after it.
    Transform& root = object.GetTransform().Root();
    Scene& from = root.Owner().GetScene();
    if (&from == _kept.get()) return;
    from.RemoveRoot(root);
    Scene::MoveTree(root.Owner(), *_kept);
    _kept->AddRoot(root);
}

// Objects.

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->Owner().GetScene() : *_active;
    return scene.CreateObject(std::move(name), parent);
}

namespace {
// Originals and their copies in one open-addressed table: a tree of thousands of parts needs
// no hash nodes, and a lookup is a probe or two.
class PairRemap final : public ObjectRemap {
public:
    // Sizes the table to a power of two at least twice the count, and no less than 16: 10 pairs
    // need 20 slots and get 32. At least half the slots stay empty, which is what ends the probing
    // in Add and Map. The count must therefore cover all pairs added.
    explicit PairRemap(size_t count) {
        while ((size_t(1) << _bits) < count * 2) ++_bits;
        _slots.resize(size_t(1) << _bits);
    }
    void Add(const Object* original, Object* copy) {
        size_t i = SlotOf(original);
        while (_slots[i].first) i = (i + 1) & Mask();
        _slots[i] = {original, copy};
    }
    // Returns the pointer unchanged when it is not in the table, so a reference to something
    // outside the copied tree still points there, and null stays null.
    Object* Map(Object* original) const override {
        for (size_t i = SlotOf(original); _slots[i].first; i = (i + 1) & Mask())
            if (_slots[i].first == original) return _slots[i].second;
        return original;
    }

private:
    size_t Mask() const { return _slots.size() - 1; }
    // Takes the top bits of the product, since the low bits of aligned addresses hardly differ.
    // With at least 4 bits the shift stays below 64.
    size_t SlotOf(const Object* o) const {
        const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o));
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - _bits));
    }
    int _bits = 4;
    std::vector<std::pair<const Object*, Object*>> _slots;
};

// Counts one entry for each object and one for each component, matching what CollectPairs adds.
size_t CountPairs(const SceneObject& from) {
    size_t count = 1 + from.ComponentCount();
    for (const Transform* child : from.GetTransform().Children())
        count += CountPairs(child->Owner());
    return count;
}

// Pairs components and children by index, so both trees must have the same shape and order. That
// holds right after CloneInto, before hooks can change either.
void CollectPairs(const SceneObject& from, SceneObject& to, PairRemap& remap) {
    remap.Add(&from, &to);
    for (size_t i = 0; i < from.ComponentCount(); ++i)
        remap.Add(&from.ComponentAt(i), &to.ComponentAt(i));
    const auto& a = from.GetTransform().Children();
    const auto& b = to.GetTransform().Children();
    for (size_t i = 0; i < a.size(); ++i) CollectPairs(a[i]->Owner(), b[i]->Owner(), remap);
}
}  // namespace

// `a` and `b` are scratch lists reused for every component of the tree.
void World::CopyTreeFields(const SceneObject& from, SceneObject& to, const ObjectRemap& remap,
                           FieldList& a, FieldList& b) {
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        Component& original = from.ComponentAt(i);
        Component& copy = to.ComponentAt(i);
        // A type that copies its own data skips the visits (and, for transforms, the
        // invalidation Reflect does: the copied tree is invalidated once when placed).
        if (auto copyData = original.Type().copyData) {
            copyData(original, copy, remap);
            continue;
        }
        a.entries.clear();
        b.entries.clear();
        original.Reflect(a);
        copy.Reflect(b);
        for (size_t f = 0; f < a.entries.size() && f < b.entries.size(); ++f)
            CopyField(*a.entries[f].field.type, a.entries[f].field.value, b.entries[f].field.value,
                      remap);
    }
    const auto& ca = from.GetTransform().Children();
    const auto& cb = to.GetTransform().Children();
    for (size_t i = 0; i < ca.size(); ++i)
        CopyTreeFields(ca[i]->Owner(), cb[i]->Owner(), remap, a, b);
}

SceneObject& World::CloneInto(const SceneObject& original, Scene& target, Transform* parent) {
    // Linked straight under its parent: no hooks, no world pose, nothing to refresh while the
    // copy is being built; the finished tree is invalidated once.
    // Made with its transform's type: a plain one made and then replaced costs a UI node two
    // allocations and a free.
    std::unique_ptr<Transform> transform;
    const ComponentType& transformType = original.GetTransform().Type();
    if (&transformType != &ComponentType::Of<Transform>())
        transform.reset(static_cast<Transform*>(transformType.create().release()));
    SceneObject& copy = target.CreateObjectUnder(original.Name(), parent, std::move(transform));
    copy._building = true;
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    // Provisional: SettleAndAwaken works it out again once the copy is in its final place.
    copy._activeInHierarchy =
        original._activeSelf && (!parent || parent->Owner()._activeInHierarchy);
    copy._components.reserve(original.ComponentCount());
    // Starts at 1 because component 0 is the transform, which the object already has.
    for (size_t i = 1; i < original.ComponentCount(); ++i) {
        const ComponentType& type = original.ComponentAt(i).Type();
        auto component = type.create();
        assert(component && "every instantiated component type can be made by its type");
        assert(!dynamic_cast<Transform*>(component.get()) && "an object has one transform");
        component->_owner = &copy;  // no hooks while building
        copy._components.push_back(std::move(component));
    }
    const auto& children = original.GetTransform().Children();
    copy._transform->_children.reserve(children.size());
    for (Transform* child : children) CloneInto(child->Owner(), target, copy._transform);
    return copy;
}

SceneObject& World::CopyTree(const SceneObject& original, Scene& target, Transform* parent) {
    // Built without a parent even when one is given. If that parent lies inside the original,
    // linking the copy there at once would add it to the tree being copied.
    SceneObject& copy = CloneInto(original, target, nullptr);
    PairRemap remap(CountPairs(original));
    // All pairs must be known before fields are copied, as a field may refer to an object later in
    // the tree.
    CollectPairs(original, copy, remap);
    // Taken out while in use and put back afterwards, so their storage serves the next copy.
    FieldList scratchA = std::move(_copyScratch[0]), scratchB = std::move(_copyScratch[1]);
    CopyTreeFields(original, copy, remap, scratchA, scratchB);
    _copyScratch[0] = std::move(scratchA), _copyScratch[1] = std::move(scratchB);
    // Keeps the copied local values under the new parent. Both branches invalidate the tree, which
    // CopyDataFrom leaves to this step.
    if (parent)
        copy.GetTransform().SetParent(parent, false);
    else
        copy.GetTransform().Invalidate();
    return copy;
}

void World::SettleAndAwaken(SceneObject& copy) {
    // Active state as the new place makes it, without hooks yet.
    auto settle = [](auto& self, SceneObject& o) -> void {
        const Transform* p = o.GetTransform().Parent();
        o._activeInHierarchy = o._activeSelf && (!p || p->Owner().ActiveInHierarchy());
        for (Transform* child : o.GetTransform().Children()) self(self, child->Owner());
    };
    // Runs from the top down, since each child reads its parent's fresh result.
    settle(settle, copy);
    AwakenTree(copy);
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
    Scene& target = parent ? parent->Owner().GetScene() : *_active;
    SceneObject& copy = CopyTree(original, target, parent);
    SettleAndAwaken(copy);
    return copy;
}

SceneObject& World::Instantiate(const SceneObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
    Scene& target = parent ? parent->Owner().GetScene() : *_active;
    SceneObject& copy = CopyTree(original, target, parent);
    // The pose is in world space even under a parent, and it is set before the hooks run so that
    // OnCreate and OnEnable see it.
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    SettleAndAwaken(copy);
    return copy;
}

SceneObject& World::Instantiate(const SceneObject& original, Scene& target) {
    SceneObject& copy = CopyTree(original, target, nullptr);
    SettleAndAwaken(copy);
    return copy;
}

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // A negative delay counts as 0. With a clock of 10 and a delay of 2, the object goes in the
    // first frame whose clock has reached 12. Queued twice, it is destroyed once, as the later
    // entry then finds its Ref empty.
    _pendingDestroys.push_back({Ref<Object>(object), _time.Now() + std::max(0.0f, delay)});
}

void World::RunDeferredDestroys() {
    if (_pendingDestroys.empty()) return;
    const double now = _time.Now();
    std::vector<PendingDestroy> due;
    auto it =
        std::stable_partition(_pendingDestroys.begin(), _pendingDestroys.end(),
                              [now](const PendingDestroy& p) { return p.object && p.at > now; });
    // Moved out before anything is destroyed, because destroy hooks may call Destroy and grow the
    // pending list. Entries whose object is already gone land here too and are dropped.
    due.assign(std::make_move_iterator(it), std::make_move_iterator(_pendingDestroys.end()));
    _pendingDestroys.erase(it, _pendingDestroys.end());
    for (auto& p : due)
        if (p.object) DestroyImmediate(p.object.Get());
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        DestroyObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            DestroyObjectNow(component->Owner());  // a transform goes with its object
        } else {
            DestroyComponentNow(*component);
        }
    } else {
        assert(false && "assets are destroyed by their owner");
    }
}

// Disables, stops routines, calls OnDestroy, then frees. After each hook the Ref is checked, as
// the hook may have destroyed this component itself. OnDestroy runs only if OnCreate did.
void World::DestroyComponentNow(Component& c) {
    SceneObject& owner = *c._owner;
    Ref<Component> self(&c);
    if (c._live) SetComponentLive(c, false);
    if (!self) return;
    _routines->StopAllOwnedBy(&c);
    if (c._created) c.OnDestroy();
    if (!self) return;
    // The lists hold plain pointers, so none may be left when the component is freed.
    for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), c);
    auto& comps = owner._components;
    // Searched for by address, since hooks may have shifted its position.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyObjectNow(SceneObject& object) {
    // Stops a destroy hook from destroying the same object again while this call is at work.
    if (object._destroying) return;
    // The subtree, parents first.
    std::vector<Ref<SceneObject>> tree;
    auto collect = [&tree](auto& self, SceneObject& o) -> void {
        tree.emplace_back(&o);
        for (Transform* child : o.GetTransform().Children()) self(self, child->Owner());
    };
    collect(collect, object);

    const bool running = object.GetScene().IsRunning();
    // Works in passes over the whole tree: disable everything, mark it, call OnDestroy, then free.
    // An OnDestroy hook can thus still reach the tree's other objects, already disabled but not
    // yet freed by this call.
    if (running) {
        for (auto& ref : tree) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            StopRoutinesOf(*o);
            for (size_t i = 0; i < o->_components.size() && ref; ++i)
                if (o->_components[i]->_live) SetComponentLive(*o->_components[i], false);
        }
        // From here on SetComponentLive refuses to make these components live again.
        for (auto& ref : tree)
            if (ref) ref->_destroying = true;
        for (auto& ref : tree) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            for (size_t i = 0; i < o->_components.size() && ref; ++i)
                if (o->_components[i]->_created) o->_components[i]->OnDestroy();
        }
    }
    // Free children before parents so no object outlives the one that links to it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        // The list has parents first, so walking it backwards frees a root with children A and B
        // as B, A, root.
        SceneObject* o = it->Get();
        if (!o) continue;
        for (auto& c : o->_components)
            for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), *c);
        // Unlinked before it is freed, so neither the parent's child list nor the scene's root
        // list keeps a pointer to it.
        o->GetTransform().DetachFromParent();
        Scene& scene = o->GetScene();
        scene.Release(*o).reset();
    }
}

// Searches the active scene first, then the kept one, depth first with an explicit stack. An
// inactive object is skipped along with everything below it.
SceneObject* World::FindObject(std::string_view name) const {
    std::vector<Transform*> stack;
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        // Pushed in reverse so that the first sibling is popped first, which makes the earliest
        // match in hierarchy order win.
        for (auto it = scene->Roots().rbegin(); it != scene->Roots().rend(); ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Owner();
            if (!o.ActiveInHierarchy()) continue;
            if (o.Name() == name) return &o;
            for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    return nullptr;
}

void World::NoSuchModule(const std::type_info& type) {
    std::fprintf(stderr, "World::Module: no module of type %s was added, and it needs more than "
                 "the world to be made\n", type.name());
    // Ends the process in release builds too, where an assert would be compiled out.
    std::abort();
}

size_t detail::NextModuleSlot() {
    // One counter for the whole process, so two types never share a slot, even when asked for from
    // different threads.
    static std::atomic<size_t> next{0};
    return next++;
}

void World::InsertModule(size_t slot, std::unique_ptr<WorldModule> module) {
    // Slot numbers are not counted per world, so a world's table may have gaps, which hold
    // nullptr.
    if (slot >= _modulesBySlot.size()) _modulesBySlot.resize(slot + 1, nullptr);
    assert(!_modulesBySlot[slot] && "one module of a type per world");
    WorldModule* raw = module.get();
    // Keeps the modules sorted by Order(), with equal ones in the order they were added: a new 10
    // among 0, 10, 20 goes between 10 and 20.
    auto pos = std::upper_bound(_modules.begin(), _modules.end(), raw->Order(),
                                [](int order, const auto& m) { return order < m->Order(); });
    _modules.insert(pos, std::move(module));
    _modulesBySlot[slot] = raw;
}

}  // namespace engine
