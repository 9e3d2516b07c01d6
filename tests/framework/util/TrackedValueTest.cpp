/*
 * Checks values that call their listeners on every write, equal values included. SetValue stores
 * first and then notifies in the order of adding, so a listener can read the new value back, write
 * again or add another listener while it runs. The last tests cover the starting values and the
 * field through which a scene sets the value.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/TrackedPageType.h"
#include "framework/util/TrackedTypes.h"

using namespace dravent;

namespace {

TEST(TrackedValues, EveryWriteNotifiesInOrderOfAdding) {
    TrackedInt tracked;
    std::vector<std::string> calls;
    tracked.OnValueChanged().Add([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    // Add returns a handle, the only thing Remove needs to find this listener among the others.
    const auto second =
        tracked.OnValueChanged().Add([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    tracked.SetValue(5);
    tracked.SetValue(5);  // no equality test
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "b5", "a5", "b5"}));

    EXPECT_TRUE(tracked.OnValueChanged().Remove(second));
    EXPECT_FALSE(tracked.OnValueChanged().Remove(second)) << "removing twice changes nothing";
    calls.clear();
    tracked.SetValue(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a6"}));
    EXPECT_EQ(tracked.Value(), 6);
}

TEST(TrackedValues, WriteWithoutListenersOnlyStores) {
    TrackedString tracked;
    tracked.SetValue("hello");
    EXPECT_EQ(tracked.Value(), "hello");
}

TEST(TrackedValues, NestedWriteLeavesTheOuterNotificationsValue) {
    TrackedInt tracked;
    std::vector<std::string> calls;
    tracked.OnValueChanged().Add([&](int v) {
        calls.push_back(fmt::format("first {} reads {}", v, tracked.Value()));
        // The test for 1 ends the recursion. The nested write notifies both listeners with 2
        // before the outer one goes on, so "second" hears 2 and then 1, though the stored value is
        // 2 by then.
        if (v == 1) tracked.SetValue(2);
    });
    tracked.OnValueChanged().Add([&](int v) { calls.push_back(fmt::format("second {}", v)); });
    tracked.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1 reads 1", "first 2 reads 2", "second 2",
                                               "second 1"}));
    EXPECT_EQ(tracked.Value(), 2);
}

TEST(TrackedValues, ListenerAddedDuringNotificationWaitsForTheNextWrite) {
    TrackedBool tracked;
    bool added = false;
    int late = 0;
    tracked.OnValueChanged().Add([&](bool) {
        // Lets only the first notification add a listener, so the second write raises `late`
        // exactly once.
        if (added) return;
        added = true;
        tracked.OnValueChanged().Add([&](bool) { ++late; });
    });
    tracked.SetValue(true);
    EXPECT_EQ(late, 0);
    tracked.SetValue(false);
    EXPECT_EQ(late, 1);
}

TEST(TrackedValues, FreshValuesHoldTheTypesDefault) {
    EXPECT_EQ(TrackedInt().Value(), 0);
    EXPECT_EQ(TrackedString().Value(), "");
    EXPECT_EQ(TrackedPageType().Value(), game::PageType::Gameplay);
    EXPECT_EQ(TrackedVector3().Value(), engine::Vec3(0));
    EXPECT_FALSE(TrackedBool().Value());
}

TEST(TrackedValues, ValueIsASceneSetField) {
    TrackedPageType tracked;
    engine::FieldList fields;
    tracked.Reflect(fields);
    ASSERT_EQ(fields.entries.size(), 1u);
    EXPECT_EQ(fields.entries[0].name, "_value");
    EXPECT_EQ(fields.entries[0].field.type->kind, engine::FieldKind::Enum);
    // Writes through the field's raw pointer, as number 2, and the tracked value must change with
    // it. Reordering PageType would break this.
    fields.entries[0].field.type->setEnum(fields.entries[0].field.value, 2);
    EXPECT_EQ(tracked.Value(), game::PageType::Lose);
}

}  // namespace
