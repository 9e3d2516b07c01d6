/*
 * Checks typed reads and writes of the store, first from memory and then after the file has been
 * closed and opened again. Because OpenStore expects a persistent store without warnings, a reopen
 * also tests that the file was written in good order. ExpectHolds compares an entry with a value
 * through the getter of that value's kind. Longer histories of sets, deletes, commits and reopens
 * are written as lists of Op, together with the entries that should remain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsTestFolder.h"

using namespace engine;
using ::testing::IsEmpty;

namespace {

class PrefsStoreTest : public PrefsTestFolder {
protected:
    std::unique_ptr<PrefsStore> OpenStore() {
        auto store = PrefsStore::Open(StoreFile());
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_THAT(store->TakeWarnings(), IsEmpty());
        return store;
    }
};

// Reads the key through the getter of the expected kind, with a default that cannot be mistaken
// for the expected value.
void ExpectHolds(const PrefsStore& store, std::string_view key, const PrefsValue& expected) {
    ASSERT_TRUE(store.HasKey(key));
    if (const auto* i = std::get_if<int32_t>(&expected)) {
        // Flipping the lowest bit gives a default that differs from the expected value, such as 43
        // for 42. Adding one would overflow at the largest int.
        EXPECT_EQ(store.GetInt(key, *i ^ 1), *i);
    } else if (const auto* f = std::get_if<float>(&expected)) {
        // The default is NaN for an ordinary number and 0 when NaN itself is expected, so a
        // missing entry cannot pass.
        const float got = store.GetFloat(key, std::isnan(*f) ? 0.0f : std::nanf(""));
        // NaN does not equal itself and needs its own test. The rest are compared by their bits,
        // as -0.0f == 0.0f would hide a lost sign.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f)) << got;
    } else {
        const auto& s = std::get<std::string>(expected);
        EXPECT_EQ(store.GetString(key, s + "?"), s);
    }
}

TEST_F(PrefsStoreTest, ValuesReadBackAtOnceAndAfterReopen) {
    const struct {
        // A std::string because some keys are more than a C string can carry: one has a NUL in the
        // middle.
        std::string key;
        PrefsValue value;
    } cases[] = {
        {"Level_d_int", int32_t{42}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float", 0.1f},
        {"negative zero", -0.0f},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"largest float", std::numeric_limits<float>::max()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"empty string", std::string()},
        {"unicode string", std::string("Gr\xc3\xbc\xc3\x9f"
                                       "e \xe2\x9c\x93")},
        {"string with NUL", std::string("a\0b", 3)},
        {"long string", std::string(100000, 'x')},
        // Keys are outside input: quotes and SQL in them are just bytes.
        {"'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", int32_t{-7}},
        {std::string("k\0ey", 4), 1.5f},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", std::string("value")},
    };
    {
        auto store = OpenStore();
        for (const auto& c : cases) {
            // The setter follows the type held in the variant, and ExpectHolds later picks the
            // getter in the same way.
            switch (KindOf(c.value)) {
                case PrefsKind::Int:
                    store->SetInt(c.key, std::get<int32_t>(c.value));
                    break;
                case PrefsKind::Float:
                    store->SetFloat(c.key, std::get<float>(c.value));
                    break;
                case PrefsKind::String:
                    store->SetString(c.key, std::get<std::string>(c.value));
            }
        }
        // Reading starts after the last write, so a write that disturbed an earlier entry would
        // show.
        for (const auto& c : cases) {
            SCOPED_TRACE("before commit: " + c.key);
            ExpectHolds(*store, c.key, c.value);
        }
        ASSERT_TRUE(store->Commit().Ok());
    }
    auto store = OpenStore();
    for (const auto& c : cases) {
        SCOPED_TRACE("after reopen: " + c.key);
        ExpectHolds(*store, c.key, c.value);
    }
}

TEST_F(PrefsStoreTest, AskingForAnotherTypeGivesTheDefault) {
    // Entry i of this array is what the setters below store under keys[i]; the two arrays and the
    // three calls have to stay in step.
    const PrefsValue stored[] = {int32_t{7}, 2.5f, std::string("7")};
    const char* keys[] = {"int", "float", "string"};
    auto store = OpenStore();
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "7");
    // The first round reads from memory and the second from the file, which must have kept the
    // kind: the int 7 and the string "7" may not turn into each other.
    for (bool reopened : {false, true}) {
        if (reopened) {
            // Dropped first, because the assignment alone would open the new store before
            // destroying the old one, whose destructor writes the entries to the file.
            store.reset();
            store = OpenStore();
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(keys[i]) + (reopened ? " after reopen" : " in memory"));
            ExpectHolds(*store, keys[i], stored[i]);
            const PrefsKind kind = KindOf(stored[i]);
            // A getter of another kind converts nothing: 2.5 does not read as 2, nor "7" as 7. The
            // defaults differ from what is stored, so a conversion would show.
            if (kind != PrefsKind::Int) {
                EXPECT_EQ(store->GetInt(keys[i], -1), -1);
            }
            if (kind != PrefsKind::Float) {
                EXPECT_EQ(store->GetFloat(keys[i], -1.0f), -1.0f);
            }
            if (kind != PrefsKind::String) {
                EXPECT_EQ(store->GetString(keys[i], "default"), "default");
            }
        }
        EXPECT_FALSE(store->HasKey("missing"));
        EXPECT_EQ(store->GetInt("missing", 3), 3);
        EXPECT_EQ(store->GetFloat("missing", 3.5f), 3.5f);
        EXPECT_EQ(store->GetString("missing", "none"), "none");
    }
    // A write of another type replaces the entry's type too.
    store->SetString("int", "now text");
    store.reset();
    store = OpenStore();
    ExpectHolds(*store, "int", std::string("now text"));
    EXPECT_EQ(store->GetInt("int", -1), -1);
}

TEST_F(PrefsStoreTest, AValueOfTheWrongTypeIsReportedOncePerKey) {
    auto store = OpenStore();
    (void)store->TakeWarnings();
    store->SetFloat("Level_d_int", 2.5f);
    store->SetString("Volume_d_float", "loud");
    // Three wrong reads of each key must still add up to one warning per key.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->GetInt("Level_d_int", 0), 0);
        EXPECT_EQ(store->GetFloat("Volume_d_float", 0.5f), 0.5f);
    }
    // The warnings come in the order of the first wrong reads, and each names the stored value and
    // the default that the caller got instead.
    EXPECT_EQ(store->TakeWarnings(),
              (std::vector<std::string>{
                  "prefs: 'Level_d_int' holds a float (2.5), not an integer; it reads as 0",
                  "prefs: 'Volume_d_float' holds a string (\"loud\"), not a float; it reads as "
                  "0.5"}));
    // Taking the warnings emptied the list, but the store still remembers which keys it has
    // reported.
    EXPECT_EQ(store->GetInt("Level_d_int", 0), 0);
    EXPECT_TRUE(store->TakeWarnings().empty()) << "once per key";
}

// One step of a sequence. The key stays empty for the steps that concern no single key, and the
// check at the end relies on that to skip them. The value matters for Set alone.
struct Op {
    enum Kind { Set, Delete, DeleteAll, Commit, Reopen } kind;
    std::string key = {};
    int32_t value = 0;
};

TEST_F(PrefsStoreTest, SetDeleteAndDeleteAllSequences) {
    const struct {
        const char* name;
        std::vector<Op> ops;
        // The whole content expected at the end: a key that a step names but this map lacks must
        // be gone.
        std::map<std::string, int32_t> expected;
    } cases[] = {
        {"delete one key of a reopened store",
         {{Op::Set, "a", 1}, {Op::Set, "b", 2}, {Op::Reopen}, {Op::Delete, "a"}},
         {{"b", 2}}},
        {"delete all of a reopened store",
         {{Op::Set, "a", 1}, {Op::Set, "b", 2}, {Op::Reopen}, {Op::DeleteAll}},
         {}},
        {"a set after delete all in the same frame survives",
         {{Op::Set, "a", 1}, {Op::Commit}, {Op::DeleteAll}, {Op::Set, "b", 2}},
         {{"b", 2}}},
        {"delete then set in the same frame keeps the new value",
         {{Op::Set, "a", 1}, {Op::Commit}, {Op::Delete, "a"}, {Op::Set, "a", 2}},
         {{"a", 2}}},
        {"set then delete before any commit leaves nothing",
         {{Op::Set, "a", 1}, {Op::Delete, "a"}},
         {}},
        {"the last of several writes wins",
         {{Op::Set, "a", 1}, {Op::Commit}, {Op::Set, "a", 2}, {Op::Set, "a", 3}},
         {{"a", 3}}},
        {"a key deleted and committed can be set again",
         {{Op::Set, "a", 1}, {Op::Commit}, {Op::Delete, "a"}, {Op::Commit}, {Op::Set, "a", 4}},
         {{"a", 4}}},
        {"deleting a missing key changes nothing",
         {{Op::Set, "a", 1}, {Op::Reopen}, {Op::Delete, "zz"}},
         {{"a", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty store. Removing a file that does not exist is no error, which
        // covers the first case.
        std::filesystem::remove(StoreFile());
        auto store = OpenStore();
        for (const Op& op : c.ops) {
            switch (op.kind) {
                case Op::Set:
                    store->SetInt(op.key, op.value);
                    EXPECT_TRUE(store->HasPendingChanges());
                    break;
                case Op::Delete:
                    store->DeleteKey(op.key);
                    break;
                case Op::DeleteAll:
                    store->DeleteAll();
                    break;
                case Op::Commit:
                    ASSERT_TRUE(store->Commit().Ok());
                    EXPECT_FALSE(store->HasPendingChanges());
                    break;
                case Op::Reopen:
                    // The tables put no Commit before a Reopen, so destroying the store has to
                    // write what is pending.
                    store.reset();
                    store = OpenStore();
                    EXPECT_FALSE(store->HasPendingChanges());
            }
        }
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "after reopen" : "in memory");
            if (reopened) {
                ASSERT_TRUE(store->Commit().Ok());
                // The plain assignment is enough here: the commit above left the old store nothing
                // to write, so the new one may open before the old one is destroyed.
                store = OpenStore();
            }
            // Goes through the steps and not through the expected map, so that deleted keys are
            // checked for being absent. In the first case "a" must be missing and "b" must hold 2.
            for (const Op& op : c.ops) {
                if (op.key.empty()) continue;
                const auto it = c.expected.find(op.key);
                EXPECT_EQ(store->HasKey(op.key), it != c.expected.end()) << op.key;
                if (it != c.expected.end()) {
                    EXPECT_EQ(store->GetInt(op.key, -1), it->second);
                }
            }
        }
    }
}

TEST_F(PrefsStoreTest, InMemoryStoreReadsBackAndCommitsNowhere) {
    auto store = PrefsStore::InMemory();
    EXPECT_FALSE(store->IsPersistent());
    store->SetFloat("volume", 0.5f);
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    // With no file behind the store, a commit still succeeds and clears the pending mark, and the
    // values stay readable afterwards.
    EXPECT_TRUE(store->Commit().Ok());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_THAT(store->TakeWarnings(), IsEmpty());
}

}  // namespace
