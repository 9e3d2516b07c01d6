/*
 * Checks the cyclic list and the list, dictionary and number helpers by calling them directly,
 * without a world. CyclicList hands out each element once per cycle and then starts again from the
 * entire list, so its tests follow both what is left in the cycle and the total count. Random
 * generators are passed in by the caller; tests with a random outcome give a seed and check
 * properties of the result, while those that need an exact order use the mode that takes the last
 * element first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/util/CyclicList.h"
#include "framework/util/DictionaryExtensions.h"
#include "framework/util/ListExtensions.h"
#include "framework/util/MathExtensions.h"

using namespace dravent;

namespace {

// Draws `count` elements in a row and joins them to a string, so a whole cycle can be compared at
// once. With `random` true and `shuffle` false the draw is not random at all: it takes the last
// element left.
std::string Take(CyclicList<char>& list, int count, bool random, bool shuffle,
                 engine::Random& generator) {
    std::string out;
    for (int i = 0; i < count; ++i) out += list.Get(random, shuffle, generator);
    return out;
}

TEST(CyclicLists, LastElementFirstCyclesInReverseOrder) {
    engine::Random generator;
    CyclicList<char> list(std::vector<char>{'A', 'B', 'C'});
    EXPECT_EQ(Take(list, 6, true, false, generator), "CBACBA");
    // Count is the size of the entire list, which drawing doesn't change.
    EXPECT_EQ(list.Count(), 3);
}

TEST(CyclicLists, EveryElementOncePerCycle) {
    struct Case {
        bool random;
        bool shuffle;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, true}}) {
        // A new generator and list for each case keep the cases independent of their order.
        engine::Random generator(7);
        CyclicList<char> list(std::vector<char>{'A', 'B', 'C', 'D'});
        for (int cycle = 0; cycle < 5; ++cycle) {
            std::string got = Take(list, 4, c.random, c.shuffle, generator);
            // Sorting removes the order, which differs by mode, and leaves only the question
            // whether each element came exactly once.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, "ABCD") << "random " << c.random << " shuffle " << c.shuffle;
            // The list is refilled by the next Get, not by the draw that empties it.
            EXPECT_EQ(list.CountLeft(), 0);
        }
    }
}

TEST(CyclicLists, AddJoinsTheCurrentCycle) {
    engine::Random generator;
    CyclicList<char> list(std::vector<char>{'A', 'B', 'C'});
    EXPECT_EQ(list.Get(true, false, generator), 'C');
    // A and B are left at this point, so D makes three and, being last, is drawn first. C was
    // already drawn and returns only in the next cycle.
    list.Add('D');
    EXPECT_EQ(list.CountLeft(), 3);
    EXPECT_EQ(Take(list, 3, true, false, generator), "DBA");
    EXPECT_EQ(Take(list, 4, true, false, generator), "DCBA");
}

TEST(CyclicLists, RemovalsAndTheirLimits) {
    engine::Random generator;
    EXPECT_THROW(CyclicList<char>(std::vector<char>{'A'}), std::invalid_argument);
    try {
        CyclicList<char> tooShort(std::vector<char>{});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Received list contains <2 elements.");
    }

    CyclicList<char> two(std::vector<char>{'A', 'B'});
    // A list needs at least two elements, so this removal is refused and must leave the list as it
    // was.
    EXPECT_THROW(two.RemoveFromEntireList('A'), std::invalid_argument);
    EXPECT_EQ(two.Count(), 2);

    CyclicList<char> three(std::vector<char>{'A', 'B', 'C'});
    EXPECT_EQ(three.Get(true, false, generator), 'C');  // B and A left
    // B leaves both the current cycle and the entire list: only A is left to draw now, and the
    // next cycle is C, A.
    three.RemoveImmediately('B');
    EXPECT_EQ(three.Count(), 2);
    EXPECT_EQ(Take(three, 1, true, false, generator), "A");
    EXPECT_EQ(Take(three, 2, true, false, generator), "CA");
    // Too short to lose it for good, but it still leaves the current cycle.
    EXPECT_EQ(three.Get(true, false, generator), 'C');
    EXPECT_THROW(three.RemoveImmediately('A'), std::invalid_argument);
    EXPECT_EQ(three.CountLeft(), 0);
    EXPECT_EQ(three.Count(), 2);
}

TEST(ListOperations, RemovingByIndex) {
    std::vector<int> list{10, 20, 30, 40};
    EXPECT_EQ(ListExtensions::GetAndRemove(list, 1), 20);
    // Index 1 is already gone, so the list is 10, 30, 40 here and loses the 40.
    EXPECT_EQ(ListExtensions::GetLastAndRemove(list), 40);
    EXPECT_EQ(list, (std::vector<int>{10, 30}));
    engine::Random generator(3);
    const int drawn = ListExtensions::GetRandomAndRemove(list, generator);
    EXPECT_TRUE(drawn == 10 || drawn == 30);
    EXPECT_EQ(list.size(), 1u);

    std::vector<int> empty;
    EXPECT_THROW(ListExtensions::GetLastAndRemove(empty), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetRandomAndRemove(empty, generator), std::out_of_range);
    // One element is left, which makes 1 the first index out of range.
    EXPECT_THROW(ListExtensions::GetAndRemove(list, 1), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetAndRemove(list, -1), std::out_of_range);
}

TEST(ListOperations, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    engine::Random generator(11);
    // Counts how often each resulting order occurs. 600 shuffles over 6 orders average 100 each;
    // the limit of 60 leaves room for chance, and the fixed seed makes the outcome repeatable.
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        ListExtensions::Shuffle(list, generator);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u) << "all six orders of three";
    for (const auto& [order, count] : seen) EXPECT_GT(count, 60) << "roughly even";
}

TEST(ListOperations, CyclicIndexWithOffset) {
    struct Case {
        int n, origin, offset, expected;
    };
    // The result is origin + offset wrapped into 0..n-1 in both directions. 4 + 7 = 11 gives 1 for
    // n = 5, and 1 - 3 = -2 gives 3. In C++ -2 % 5 is -2, so a plain remainder is not enough for
    // negative offsets.
    for (const Case c : {Case{5, 1, -3, 3}, Case{5, 4, 7, 1}, Case{5, 0, 0, 0}, Case{5, 0, -5, 0},
                         Case{5, 2, -12, 0}, Case{1, 0, 9, 0}, Case{3, 2, 1, 0}}) {
        // Only the size of the collection matters; its values are all 0.
        const std::vector<int> collection(static_cast<size_t>(c.n));
        EXPECT_EQ(ListExtensions::GetCyclicIndexWithOffset(collection, c.origin, c.offset),
                  c.expected)
            << c.n << " " << c.origin << " " << c.offset;
    }
    EXPECT_THROW(ListExtensions::GetCyclicIndexWithOffset(std::vector<int>{}, 0, 1),
                 std::invalid_argument);
}

TEST(ListOperations, ArrayOfIndexes) {
    EXPECT_EQ(ListExtensions::ToArrayOfIndexes(4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(ListExtensions::ToArrayOfIndexes(0).empty());
    EXPECT_THROW(ListExtensions::ToArrayOfIndexes(-1), std::invalid_argument);
}

TEST(DictionaryOperations, DefaultLeavesTheMapCreateStores) {
    std::map<std::string, std::vector<int>> map{{"a", {1}}};
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(map, "a", {9}), (std::vector<int>{1}));
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(map, "b", {9}), (std::vector<int>{9}));
    // Looking up the absent "b" returned the default without storing it.
    EXPECT_EQ(map.size(), 1u);
    // The result is a reference into the map, so the first push_back lands in the newly stored
    // vector and the second call finds that same vector.
    DictionaryExtensions::GetValueOrCreate(map, "b").push_back(2);
    DictionaryExtensions::GetValueOrCreate(map, "b").push_back(3);
    EXPECT_EQ(map["b"], (std::vector<int>{2, 3}));
    DictionaryExtensions::GetValueOrCreate(map, "a").push_back(4);
    EXPECT_EQ(map["a"], (std::vector<int>{1, 4}));
}

// The fraction keeps the sign of the number. Cycled wraps from max upwards: 12.25 is 2.25 above
// 10, the range is 1 long, so 0.25 remains and gives 10.25. Values below min pass through
// unchanged, and an empty range gives min, where a remainder by its length of 0 would have no
// usable result.
TEST(NumberOperations, FractionalPartAndCycled) {
    struct Case {
        const char* what;
        float got, expected;
    };
    for (const Case c : {
             Case{"fraction of 2.75", MathExtensions::GetFractionalPart(2.75f), 0.75f},
             Case{"fraction of -1.25", MathExtensions::GetFractionalPart(-1.25f), -0.25f},
             Case{"7.5 in [0, 5)", MathExtensions::Cycled(7.5f, 0, 5), 2.5f},
             Case{"12 in [10, 11)", MathExtensions::Cycled(12.25f, 10, 11), 10.25f},
             Case{"max wraps to min", MathExtensions::Cycled(5, 0, 5), 0},
             Case{"below min not wrapped", MathExtensions::Cycled(-0.25f, 0, 1), -0.25f},
             Case{"empty range gives min", MathExtensions::Cycled(3, 2, 2), 2},
         })
        EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
