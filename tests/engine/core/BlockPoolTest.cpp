// Objects and components come from the block pool: a destroyed copy gives every block back, and
// a handle to it reads empty even once its memory holds another object.
#include <set>
#include <string>
#include <thread>

#include "engine/core/BlockPool.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Room : public Component {
    ENGINE_COMPONENT(Room)
public:
    float area = 0;
    Ref<Transform> door;
    void Reflect(FieldVisitor& v) override {
        Field(v, "area", area);
        Field(v, "door", door);
    }
};

// Two sizes the pool serves and one it passes to the heap.
class Cupboard : public Component {
    ENGINE_COMPONENT(Cupboard)
public:
    char shelves[200] = {};
};
class Warehouse : public Component {
    ENGINE_COMPONENT(Warehouse)
public:
    char floor[detail::kLargestPooledBlock + 64] = {};
};

class BlockPool : public enginetest::WorldFixture {
protected:
    // Every object and component of a tree, with a handle to each.
    static void Collect(SceneObject& o, std::set<const void*>& at, std::vector<Ref<Object>>& refs) {
        at.insert(&o);
        refs.emplace_back(&o);
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            at.insert(&o.ComponentAt(i));
            refs.emplace_back(&o.ComponentAt(i));
        }
        for (Transform* child : o.GetTransform().Children()) Collect(child->Owner(), at, refs);
    }
};

TEST_F(BlockPool, ADestroyedCopyGivesEveryBlockBackAndItsHandlesReadEmpty) {
    Scene storage("Templates");
    SceneObject& house = storage.CreateObject("House");
    house.AddComponent<Warehouse>();
    for (int i = 0; i < 12; ++i) {
        SceneObject& room =
            storage.CreateObject("Room " + std::to_string(i), &house.GetTransform());
        room.AddComponent<Room>().door = &house.GetTransform();
        if (i % 3 == 0) room.AddComponent<Cupboard>();
    }
    const int64_t before = detail::BlocksInUse();
    SceneObject& copy = world.Instantiate(house);
    std::set<const void*> addresses;
    std::vector<Ref<Object>> handles;
    Collect(copy, addresses, handles);
    EXPECT_GT(detail::BlocksInUse(), before);

    world.DestroyImmediate(&copy);
    Frames(1);  // the world lets go of what it queued for the frame
    for (const Ref<Object>& handle : handles) EXPECT_EQ(handle.Get(), nullptr);
    Ref<Object> stale = handles.front();
    handles.clear();
    EXPECT_EQ(detail::BlocksInUse(), before + 1) << "all but the block the stale handle holds";

    // A new copy reuses the freed blocks; the old handle does not see it.
    SceneObject& again = world.Instantiate(house);
    std::set<const void*> reused;
    std::vector<Ref<Object>> newHandles;
    Collect(again, reused, newHandles);
    size_t same = 0;
    for (const void* p : reused) same += addresses.count(p);
    if constexpr (detail::kBlocksPooled) {
        EXPECT_GT(same, 0u) << "freed blocks are reused";
    }
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(stale);
    stale = nullptr;
    newHandles.clear();
    world.DestroyImmediate(&again);
    Frames(1);
    EXPECT_EQ(detail::BlocksInUse(), before);
}

// A block made on one thread and freed on another joins the freeing thread's lists, where the
// next block of its size comes from.
TEST_F(BlockPool, ABlockFreedOnAnotherThreadServesThatThread) {
    Object* made = nullptr;
    std::thread([&made] { made = new Object("Made elsewhere"); }).join();
    const int64_t before = detail::BlocksInUse();
    const void* at = made;
    delete made;
    Object* next = new Object("Made here");
    if constexpr (detail::kBlocksPooled) {
        EXPECT_EQ(static_cast<const void*>(next), at);
    }
    EXPECT_EQ(next->Name(), "Made here");
    delete next;
    EXPECT_EQ(detail::BlocksInUse(), before - 2) << "the thread gave back two it did not hand out";
}

}  // namespace
