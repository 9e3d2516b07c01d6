/*
 * Tests pools of copies made from a template object, and a manager that keeps one pool for each
 * type string. A pool fills up when it is created, hands out idle copies, grows when none is left,
 * and takes copies back switched off. The manager builds its pools when its object is switched on,
 * so the tests fill the template slots while that object is still off. Templates live in a scene
 * of their own, outside the running world, and error lines are gathered so that the exact reports
 * can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/pooling/ITypedElement.h"
#include "framework/pooling/Pool.h"
#include "framework/pooling/PoolableElement.h"
#include "framework/pooling/PoolsManager.h"
#include "support/WorldFixture.h"

using namespace dravent;
using engine::SceneObject;

namespace {

// Counts the hooks a pooled copy goes through.
class HookCounter : public engine::Component {
    ENGINE_COMPONENT(HookCounter)
public:
    // Counted apart from OnEnable, because a copy of an inactive template exists for a while
    // before its creation hook has run.
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    int created = 0, enabled = 0, disabled = 0;
};

class TypedBlock : public engine::Component, public ITypedElement {
    ENGINE_COMPONENT(TypedBlock)
public:
    // TypedGetFindsTheCopysComponent relies on a copy carrying its template's value of this field.
    void Reflect(engine::FieldVisitor& v) override { engine::Field(v, "type", type); }
    std::string TypeAsString() const override { return type; }
    std::string type;
};

// The member names have to match the type strings of the templates, because the manager is asked
// for a pool by member as well.
enum class Shape { Cube, Ball };

class PoolFixture : public enginetest::WorldFixture {
protected:
    PoolFixture() {
        _errorListener = world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
    }
    // A stored template, outside the running scenes.
    SceneObject& Template(const std::string& name, bool active = true) {
        SceneObject& t = _templates.CreateObject(name);
        t.AddComponent<HookCounter>();
        // An inactive template gives copies whose hooks wait until the first Get, while copies of
        // an active one run them as the pool is filled.
        t.SetActive(active);
        return t;
    }
    SceneObject& TypedTemplate(const std::string& name, const std::string& type) {
        SceneObject& t = Template(name);
        t.AddComponent<TypedBlock>().type = type;
        return t;
    }
    // Lists the pool's children in order, whether they are idle or handed out.
    static std::vector<std::string> Names(const Pool& pool) {
        std::vector<std::string> names;
        for (engine::Transform* child : pool.GetTransform().Children())
            names.push_back(child->Owner().Name());
        return names;
    }

    std::vector<std::string> errors;

private:
    engine::Scene _templates{"templates"};
    engine::Event<const engine::LogMessage&>::Id _errorListener;
};

using ObjectPools = PoolFixture;

TEST_F(ObjectPools, CreateMakesNumberedIdleChildren) {
    Pool* pool = Pool::Create(&Template("Block"), 3, "Pool_Blocks");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Owner().Name(), "Pool_Blocks");
    EXPECT_EQ(pool->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Names(*pool),
              (std::vector<std::string>{"Pooled_Block_0", "Pooled_Block_1", "Pooled_Block_2"}));
    for (engine::Transform* child : pool->GetTransform().Children()) {
        SceneObject& copy = child->Owner();
        EXPECT_FALSE(copy.ActiveSelf()) << copy.Name();
        // The template has no such component, so the pool must have added it while making the
        // copy.
        ASSERT_NE(copy.GetComponent<PoolableElement>(), nullptr);
        EXPECT_EQ(copy.GetComponent<PoolableElement>()->Pool(), pool);
        // An active template's copy is made live and then switched off.
        const HookCounter& hooks = *copy.GetComponent<HookCounter>();
        EXPECT_EQ(hooks.enabled, 1);
        EXPECT_EQ(hooks.disabled, 1);
    }
    EXPECT_EQ(pool->InactiveCount(), 3u);
}

// Idle copies form a stack. A pool of 3 makes 0, 1 and 2, so two Gets hand out 2 and then 1. After
// "r0" copy 2 is on top again and comes next; after "r0", "r1" it is copy 1. A fourth Get with
// nothing idle makes a new copy, numbered 3.
TEST_F(ObjectPools, IdleCopiesAreReusedLastReturnedFirst) {
    // Ops: 'g' gets a copy (remembered in order), 'r<k>' returns the k-th copy got so far.
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        std::string lastCopy;  // name of the copy the final Get hands out
    };
    const std::vector<Case> cases = {
        {"fresh pool hands out the last made", {"g"}, "Pooled_Block_2"},
        {"returned copy comes back", {"g", "g", "r0", "g"}, "Pooled_Block_2"},
        {"last returned first", {"g", "g", "r0", "r1", "g"}, "Pooled_Block_1"},
        {"grows when all are out", {"g", "g", "g", "g"}, "Pooled_Block_3"},
    };
    for (const Case& c : cases) {
        Pool* pool = Pool::Create(&Template("Block"), 3, "Pool");
        std::vector<SceneObject*> got;
        for (const std::string& op : c.ops) {
            if (op == "g") {
                got.push_back(pool->Get());
                // Stops the test on null, because the next line dereferences the copy.
                ASSERT_NE(got.back(), nullptr) << c.name;
                EXPECT_TRUE(got.back()->ActiveSelf()) << c.name;
            } else {
                // The digits after the 'r' index `got`, so "r0" returns the first copy handed out,
                // which need not be copy number 0.
                EXPECT_TRUE(pool->Return(got[std::stoul(op.substr(1))])) << c.name;
            }
        }
        EXPECT_EQ(got.back()->Name(), c.lastCopy) << c.name;
        // Each copy the pool counts is either out or idle, and this must hold after any mix of
        // operations.
        EXPECT_EQ(pool->ActiveCount() + pool->InactiveCount(), pool->Count()) << c.name;
    }
}

TEST_F(ObjectPools, GrowthThenReturnAllLeavesEveryCopyIdle) {
    Pool* pool = Pool::Create(&Template("Block"), 3, "Pool");
    for (int i = 0; i < 4; ++i) pool->Get();
    EXPECT_EQ(pool->Count(), 4u);
    // Has to reach the fourth copy too, which was made by growth and not when the pool was filled.
    pool->ReturnAll();
    EXPECT_EQ(pool->ActiveCount(), 0u);
    EXPECT_EQ(pool->InactiveCount(), 4u);
    for (engine::Transform* child : pool->GetTransform().Children())
        EXPECT_FALSE(child->Owner().ActiveSelf()) << child->Owner().Name();
}

TEST_F(ObjectPools, ReturnAndRemoveRefuseWhatThePoolDoesNotHold) {
    Pool* pool = Pool::Create(&Template("Block"), 2, "Pool");
    Pool* other = Pool::Create(&Template("Other"), 1, "Other");
    SceneObject* copy = pool->Get();
    SceneObject* foreign = other->Get();
    SceneObject& loose = Make("Loose");

    EXPECT_TRUE(pool->Return(copy));
    // Accepting this would list the copy as idle twice, and two later Gets could hand out the same
    // object. The idle count of 2 at the end checks the same rule.
    EXPECT_FALSE(pool->Return(copy)) << "already idle";
    EXPECT_FALSE(pool->Return(foreign));
    // This object came from no pool at all, whereas `foreign` is a real pooled copy that belongs
    // to another pool.
    EXPECT_FALSE(pool->Return(&loose));
    EXPECT_FALSE(pool->Return(nullptr));
    EXPECT_FALSE(pool->Remove(foreign));
    EXPECT_FALSE(pool->Remove(nullptr));
    EXPECT_TRUE(foreign->ActiveSelf()) << "a refused object is left as it was";
    EXPECT_EQ(pool->InactiveCount(), 2u);
}

TEST_F(ObjectPools, RemoveReturnsAnActiveCopyFirstThenDestroysIt) {
    Pool* pool = Pool::Create(&Template("Block"), 2, "Pool");
    SceneObject* copy = pool->Get();
    engine::Ref<SceneObject> handle(copy);
    int deactivated = 0;
    copy->GetComponent<PoolableElement>()->OnDeactivatedEvent().Add([&] { ++deactivated; });
    // A baseline is needed because filling the pool has already switched the copy off once.
    const int disabledBefore = copy->GetComponent<HookCounter>()->disabled;

    // Removal goes through the steps of a return first, so the deactivation event and the disable
    // hook fire once each. The copy leaves the list at once, but the object itself lives until the
    // end of the frame.
    EXPECT_TRUE(pool->Remove(copy));
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(copy->GetComponent<HookCounter>()->disabled, disabledBefore + 1);
    EXPECT_EQ(pool->Count(), 1u);
    EXPECT_EQ(pool->ActiveCount() + pool->InactiveCount(), 1u);
    // The pointer is still valid, since no frame has run after the removal.
    EXPECT_FALSE(pool->Remove(copy)) << "no longer listed";
    Frames(1);
    EXPECT_FALSE(handle) << "destroyed at the end of the frame";

    pool->RemoveAll();
    Frames(1);
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_EQ(pool->GetTransform().ChildCount(), 0);
}

TEST_F(ObjectPools, PoolableElementReportsAndGivesItselfBack) {
    // With a single copy, Get must hand out the very child whose events are being watched.
    Pool* pool = Pool::Create(&Template("Block"), 1, "Pool");
    auto& element = *pool->GetTransform().GetChild(0)->Owner().GetComponent<PoolableElement>();
    std::vector<std::string> events;
    element.OnActivatedEvent().Add([&] { events.push_back("on"); });
    element.OnDeactivatedEvent().Add([&] { events.push_back("off"); });

    EXPECT_EQ(pool->Get(), &element.Owner());
    EXPECT_TRUE(element.Return());
    // The refused second return must not raise another "off", as the event list below confirms.
    EXPECT_FALSE(element.Return());
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    EXPECT_TRUE(element.Remove());
    EXPECT_EQ(pool->Count(), 0u);
}

TEST_F(ObjectPools, TypedGetFindsTheCopysComponent) {
    Pool* pool = Pool::Create(&TypedTemplate("Block", "cube"), 1, "Pool");
    TypedBlock* block = pool->Get<TypedBlock>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type, "cube");
    // Null here means that the component is absent from the copy, not that the pool failed to
    // supply one.
    EXPECT_EQ(pool->Get<PoolsManager>(), nullptr) << "a copy without that component";
}

// Filling the pool must not wake such copies. The first Get runs the creation hook and a single
// enable, whereas an active template's copy has been enabled and disabled once before it is handed
// out.
TEST_F(ObjectPools, InactiveTemplateCopiesWakeOnFirstGet) {
    Pool* pool = Pool::Create(&Template("Block", false), 1, "Pool");
    const HookCounter& hooks =
        *pool->GetTransform().GetChild(0)->Owner().GetComponent<HookCounter>();
    EXPECT_EQ(hooks.created, 0);
    pool->Get();
    EXPECT_EQ(hooks.created, 1);
    EXPECT_EQ(hooks.enabled, 1);
}

TEST_F(ObjectPools, CopyDestroyedByOtherCodeIsDroppedNotReusedNorRegrown) {
    Pool* pool = Pool::Create(&Template("Block"), 3, "Pool");
    // Child 2 is the top of the idle stack, so the next Get runs straight into the destroyed copy
    // and has to pass over it.
    world.DestroyImmediate(&pool->GetTransform().GetChild(2)->Owner());
    SceneObject* copy = pool->Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Pooled_Block_1") << "the next idle copy, not a new one";
    EXPECT_EQ(pool->Count(), 2u);
    // Both calls have to cope with the pool having lost a copy that it did not remove itself.
    pool->ReturnAll();
    pool->RemoveAll();
    EXPECT_EQ(pool->Count(), 0u);
}

TEST_F(ObjectPools, SceneSetPoolFillsItselfInItsCreationHook) {
    SceneObject& holder = Make("Pool");
    // The pool fills itself in its creation hook, so the hook must not run until the template and
    // count have been set.
    holder.SetActive(false);
    Pool& pool = holder.AddComponent<Pool>();
    engine::FieldList fields;
    pool.Reflect(fields);
    // The lines below use fixed positions: entry 0 is the template reference and entry 1 the
    // initial count as an int. Reordering the pool's fields would break the casts.
    ASSERT_EQ(fields.entries.size(), 2u);
    // As a scene file would set them.
    fields.entries[0].field.type->setObject(fields.entries[0].field.value, &Template("Line"));
    *static_cast<int*>(fields.entries[1].field.value) = 2;
    holder.SetActive(true);
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_EQ(pool.Template()->Name(), "Line");
}

// Create still returns a pool object when the template is null, but it stays empty and Get gives
// null. The error names both the object and the field, so that a scene can be put right from the
// log.
TEST_F(ObjectPools, PoolWithoutTemplateSaysSoAndHandsOutNothing) {
    Pool* pool = Pool::Create(nullptr, 2, "Pool_Empty");
    EXPECT_EQ(pool->Count(), 0u);
    EXPECT_EQ(pool->Get(), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Pool_Empty"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("_template"), std::string::npos) << errors.back();
}

using PoolsManagers = PoolFixture;

TEST_F(PoolsManagers, ObjectWithChildrenMakesNoPoolsAndDisablesItself) {
    SceneObject& holder = Make("Pools");
    holder.SetActive(false);
    Make("Child", &holder.GetTransform());
    auto& manager = holder.AddComponent<PoolsManager>();
    // The template itself is valid, so the child object is the only reason for the manager to
    // refuse.
    manager.TemplatesForPooling().emplace_back(&TypedTemplate("Cube", "Cube"));
    holder.SetActive(true);
    // The manager switches itself off and reports once, without going on to its slots.
    EXPECT_FALSE(manager.Enabled());
    EXPECT_TRUE(manager.AvailableTypeStrings().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Remove all children from this game object: Pools");
}

TEST_F(PoolsManagers, BadEntriesAreReportedAndSkipped) {
    SceneObject& holder = Make("Pools");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<PoolsManager>();
    // Slots 0 and 4 are good. Slot 1 is empty, slot 2 has no type component, and slot 3 repeats
    // the type "Cube" under another object name. The errors are expected in slot order, and a bad
    // slot must not stop the ones after it.
    auto& slots = manager.TemplatesForPooling();
    slots.emplace_back(&TypedTemplate("Cube", "Cube"));
    slots.emplace_back(nullptr);
    slots.emplace_back(&Template("Plain"));
    slots.emplace_back(&TypedTemplate("Cube2", "Cube"));
    slots.emplace_back(&TypedTemplate("Ball", "Ball"));
    holder.SetActive(true);

    EXPECT_EQ(manager.AvailableTypeStrings(), (std::vector<std::string>{"Cube", "Ball"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("slot 1 is empty"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "No type found on prefab 'Plain'");
    EXPECT_NE(errors[2].find("duplicate template 'Cube2'"), std::string::npos) << errors[2];
    std::vector<Pool*> pools;
    world.FindComponents(pools);
    // Counts the pools in the whole world, which would reveal one made before its slot was
    // rejected.
    EXPECT_EQ(pools.size(), 2u) << "no stray pool for a skipped entry";
    for (Pool* pool : pools)
        EXPECT_EQ(pool->Count(), size_t(PoolsManager::kDefaultInitialCountPerType));
}

TEST_F(PoolsManagers, RoutesByTypeString) {
    SceneObject& holder = Make("Pools");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<PoolsManager>();
    SceneObject& cube = TypedTemplate("CubeTemplate", "Cube");
    manager.TemplatesForPooling().emplace_back(&cube);
    manager.TemplatesForPooling().emplace_back(&TypedTemplate("BallTemplate", "Ball"));
    holder.SetActive(true);

    SceneObject* a = manager.Get("Cube");
    ASSERT_NE(a, nullptr);
    // Copies are named after the template object, not after its type. The 3 is the last number
    // made, so this line depends on the default count per type being 4.
    EXPECT_EQ(a->Name(), "Pooled_CubeTemplate_3");
    TypedBlock* b = manager.Get<TypedBlock>("Ball");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, "Ball");
    EXPECT_EQ(manager.GetTemplate("Cube"), &cube);

    EXPECT_TRUE(manager.Return(a));
    EXPECT_FALSE(manager.Return(a));
    // The copy alone is passed, so the manager has to work out from it which pool it belongs to.
    EXPECT_TRUE(manager.Remove(&b->Owner()));
    // An object without a type is refused quietly, while asking for an unknown type below logs an
    // error.
    EXPECT_FALSE(manager.Return(&Make("Untyped")));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(manager.Get("Cone"), nullptr);
    EXPECT_EQ(manager.GetTemplate("Cone"), nullptr);
    // One error each from Get and GetTemplate.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no pool for type 'Cone'"), std::string::npos) << errors[0];
}

TEST_F(PoolsManagers, ReturnAllAndRemoveAllReachEveryPool) {
    SceneObject& holder = Make("Pools");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<PoolsManager>();
    manager.TemplatesForPooling().emplace_back(&TypedTemplate("CubeTemplate", "Cube"));
    manager.TemplatesForPooling().emplace_back(&TypedTemplate("BallTemplate", "Ball"));
    holder.SetActive(true);
    // Refs turn false when their object is destroyed, so the same list can check both the return
    // and the removal.
    std::vector<engine::Ref<SceneObject>> handedOut;
    for (const char* type : {"Cube", "Ball", "Ball"}) handedOut.emplace_back(manager.Get(type));
    for (const auto& copy : handedOut) ASSERT_TRUE(copy && copy->ActiveSelf());

    manager.ReturnAll();
    for (const auto& copy : handedOut) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(manager.Return(handedOut[0].Get())) << "already idle";

    manager.RemoveAll();
    Frames(1);
    for (const auto& copy : handedOut) EXPECT_FALSE(copy);
    std::vector<Pool*> pools;
    world.FindComponents(pools);
    // The pools outlive RemoveAll and are merely empty.
    ASSERT_EQ(pools.size(), 2u);
    for (Pool* pool : pools) EXPECT_EQ(pool->Count(), 0u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

// Gives the enum's members their names as text, which the manager needs to turn a member into a
// type string. It stands outside the unnamed namespace, and ahead of the test below that depends
// on it.
ENGINE_ENUM(Shape, (Cube, 0), (Ball, 1))

namespace {

TEST_F(PoolsManagers, EnumMemberNamesTheType) {
    SceneObject& holder = Make("Pools");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<PoolsManager>();
    manager.TemplatesForPooling().emplace_back(&TypedTemplate("BallTemplate", "Ball"));
    holder.SetActive(true);
    TypedBlock* ball = manager.Get<TypedBlock>(Shape::Ball);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->type, "Ball");
    // Shape::Cube is a valid member, but no template of that type was given, so there is no pool
    // and the result is null.
    EXPECT_EQ(manager.Get<TypedBlock>(Shape::Cube), nullptr);
}

}  // namespace
