/*
 * Runs the Prefs module inside a World and checks when its store reaches the disk and what appears
 * in the world's log. The fixture points a world at the test's folder and gathers its log messages
 * in one vector, which the tests count by type. A step of the world commits pending writes at the
 * end of the frame, and destroying the world commits what is left. Stored values are checked
 * through a second store on the same file, which sees just what was committed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsOpening.h"
#include "engine/prefs/PrefsTestFolder.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

class PrefsModuleTest : public PrefsTestFolder {
protected:
    // A world whose data folder is the test's folder, recording what it logs.
    std::unique_ptr<World> MakeWorld(bool withDataDir = true) {
        auto world = std::make_unique<World>();
        world->Log().SetStderrLevel(LogType::Exception);
        if (withDataDir) world->SetDataDir(Folder());
        // Attached before a test asks for the module, so that warnings from opening the store are
        // caught. The vector belongs to the fixture and outlives the worlds, which are locals of
        // the tests, so messages logged while a world is destroyed still have a place to go.
        world->Log().OnMessage().Add([this](const LogMessage& m) { logged.push_back(m); });
        return world;
    }
    int Count(LogType type) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& m : logged) n += m.type == type;
        return n;
    }
    // Returns -1 when the file has no int under the key; the tests store positive numbers, so the
    // two cannot be confused.
    int StoredInt(const char* key) const {
        return PrefsStore::Open(Folder() / Prefs::kFileName)->GetInt(key, -1);
    }

    std::vector<LogMessage> logged;
};

TEST_F(PrefsModuleTest, WritesReachTheFileAtTheEndOfTheFrameAndWhenTheWorldEnds) {
    {
        auto world = MakeWorld();
        world->Module<Prefs>().Store().SetInt("level", 3);
        EXPECT_EQ(StoredInt("level"), -1) << "nothing is written before the frame ends";
        world->Step(1.0f / 60);
        EXPECT_EQ(StoredInt("level"), 3);
        // No step follows this write, so the end of the world at the closing brace is what has to
        // bring the 4 to the file.
        world->Module<Prefs>().Store().SetInt("level", 4);
    }
    EXPECT_EQ(StoredInt("level"), 4) << "the world's end commits what the last frame wrote";
    EXPECT_EQ(Count(LogType::Warning) + Count(LogType::Error), 0);
}

TEST_F(PrefsModuleTest, WithoutADataFolderPreferencesStayInMemoryAndThatIsSaid) {
    auto world = MakeWorld(false);
    PrefsStore& store = world->Module<Prefs>().Store();
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("level", 3);
    world->Step(1.0f / 60);
    EXPECT_EQ(store.GetInt("level"), 3);
    // ASSERT stops the test here when nothing was logged; reading logged[0] of an empty vector
    // would be undefined.
    ASSERT_EQ(Count(LogType::Warning), 1);
    EXPECT_THAT(logged[0].text, HasSubstr("kept in memory"));
}

TEST_F(PrefsModuleTest, WhatOpeningHadToWorkAroundIsLoggedAsAWarning) {
    // 4096 equal bytes lack the header of a SQLite file, so opening has to move them aside and
    // start a fresh store.
    WriteFile(StoreFile(), std::string(4096, '\x5a'));
    auto world = MakeWorld();
    EXPECT_TRUE(world->Module<Prefs>().Store().IsPersistent());
    ASSERT_EQ(Count(LogType::Warning), 1);
    EXPECT_THAT(logged[0].text, HasSubstr(StoreFile().string()));
    EXPECT_THAT(logged[0].text, HasSubstr("moved it to"));
}

TEST_F(PrefsModuleTest, AStoreOpenedWhileTheProgramSetsUpIsTheOneTheModuleWouldOpen) {
    const struct {
        const char* name;
        bool withDataDir;
        std::string fileBefore;  // empty: no file
        bool persistent;
        const char* warning;  // nullptr: none
    } cases[] = {
        {"a first launch", true, "", true, nullptr},
        {"a damaged file", true, std::string(4096, '\x5a'), true, "moved it to"},
        {"no data folder", false, "", false, "kept in memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder. A store left by the case before would already hold "level" =
        // 3 and make the last check pass for nothing.
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        if (!c.fileBefore.empty()) WriteFile(StoreFile(), c.fileBefore);
        logged.clear();
        {
            auto world = MakeWorld(c.withDataDir);
            // Made before the module, which takes the store out of it; a second Take then gives
            // null.
            PrefsOpening opening(world->DataDir());
            PrefsStore& store = world->AddModule<Prefs>(opening).Store();
            EXPECT_EQ(opening.Take(), nullptr) << "the module has it";
            EXPECT_EQ(store.IsPersistent(), c.persistent);
            ASSERT_EQ(Count(LogType::Warning), c.warning ? 1 : 0);
            if (c.warning) {
                EXPECT_THAT(logged[0].text, HasSubstr(c.warning));
            }
            store.SetInt("level", 3);
            world->Step(1.0f / 60);
            EXPECT_EQ(store.GetInt("level"), 3);
        }
        // The world has ended by now. The case without a data folder has no file to read back.
        if (c.persistent) {
            EXPECT_EQ(StoredInt("level"), 3);
        }
    }
}

TEST_F(PrefsModuleTest, AnOpeningNeverTakenLeavesAStoreThatOpens) {
    { PrefsOpening opening(Folder()); }  // a set-up that failed before the module was made
    auto world = MakeWorld();
    EXPECT_TRUE(world->Module<Prefs>().Store().IsPersistent());
    EXPECT_EQ(Count(LogType::Warning), 0);
}

TEST_F(PrefsModuleTest, AFailingCommitIsLoggedOnceUntilItsMessageChanges) {
    auto world = MakeWorld();
    PrefsStore& store = world->Module<Prefs>().Store();
    store.SetInt("level", 1);
    // Commits level 1 first, so the locked frames start with nothing pending.
    world->Step(1.0f / 60);

    const auto lockedFrames = [&](int frames) {
        // Another process holds the write lock.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> lock(other, sqlite3_close);
        // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. Closing
        // the connection when the lambda returns rolls the transaction back and frees the lock.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int i = 0; i < frames; ++i) {
            // A new write in each frame gives the commit something to fail on. Reads come from
            // memory, so two locked frames take level from 1 to 3 while the file still holds 1.
            store.SetInt("level", store.GetInt("level") + 1);
            world->Step(1.0f / 60);
        }
    };
    lockedFrames(2);
    ASSERT_EQ(Count(LogType::Error), 1);
    EXPECT_THAT(logged.back().text, HasSubstr(StoreFile().string()));
    // This frame writes nothing new; its commit retries what the locked frames left pending.
    world->Step(1.0f / 60);
    EXPECT_EQ(StoredInt("level"), 3) << "the pending writes went through once the lock was gone";

    // After a success the same failure is news again.
    lockedFrames(1);
    EXPECT_EQ(Count(LogType::Error), 2);
}

}  // namespace
