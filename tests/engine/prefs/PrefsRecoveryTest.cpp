/*
 * Puts the store file through damage, interrupted creation, unusable locations, a foreign lock and
 * a killed process, and checks what opening it again gives. Damage moves the file aside under a
 * ".corrupt-" name, with one warning, and starts a fresh store. A location that cannot be used
 * gives a store in memory and renames nothing, while an interrupted creation is picked up without
 * a warning. The key "old" stands for what a store held before the trouble and "new" for what is
 * written afterwards, so a reopened file shows which of them survived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsTestFolder.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class PrefsRecoveryTest : public PrefsTestFolder {
protected:
    // A healthy store file holding "old" = 1.
    void MakeStore() {
        auto store = PrefsStore::Open(StoreFile());
        store->SetInt("old", 1);
        // Committed by hand, although a store also writes when it is destroyed, so that a failure
        // shows here and not in a later check.
        ASSERT_TRUE(store->Commit().Ok());
    }
    void ExpectOnlyTheNewEntry() {
        // Opening must find a store in good order: a warning here would mean that the recovery
        // left a file which itself needs recovering.
        auto store = PrefsStore::Open(StoreFile());
        EXPECT_THAT(store->TakeWarnings(), IsEmpty());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("new", -1), 5);
        EXPECT_FALSE(store->HasKey("old"));
    }
};

TEST_F(PrefsRecoveryTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage(4096, '\x5a');
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* problem;  // part of the warning that says what was wrong
    } cases[] = {
        {"garbage bytes", [&] { WriteFile(StoreFile(), garbage); }, "not a database"},
        {"truncated store",
         [&] {
             {
                 auto store = PrefsStore::Open(StoreFile());
                 // 400 values of 100 bytes take at least 40000 bytes, so the file spans many pages
                 // and cutting it in half loses pages that the rest still refers to.
                 for (int i = 0; i < 400; ++i)
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Done after the block, once the store's destructor has written the entries. The
             // first half keeps the SQLite header, so the file fails as malformed and not as
             // something other than a database.
             std::filesystem::resize_file(StoreFile(), std::filesystem::file_size(StoreFile()) / 2);
         },
         "malformed"},
        {"another program's database",
         [&] { ExecSql(StoreFile(), "CREATE TABLE scores(name TEXT, points INT)"); },
         "another program"},
        {"prefs table with other columns",
         [&] {
             MakeStore();
             // The file stays a valid database with a table of the right name, so a check of its
             // columns is what has to reject it.
             ExecSql(StoreFile(), "ALTER TABLE prefs RENAME COLUMN value TO payload");
         },
         "columns"},
        {"schema of a newer build",
         [&] {
             MakeStore();
             // user_version is a number SQLite keeps in the file header for the application's own
             // use. The entries are intact here; the version alone makes the store refuse them.
             ExecSql(StoreFile(), "PRAGMA user_version=2");
         },
         "schema version is 2"},
        {"entry of an unknown kind",
         [&] {
             MakeStore();
             // Without a WHERE the update reaches the whole table, which is the single row "old"
             // from MakeStore.
             ExecSql(StoreFile(), "UPDATE prefs SET kind=7");
         },
         "\"old\" has the unknown kind 7"},
        {"int entry holding text",
         [&] {
             MakeStore();
             // The kind still says int while the value is now text, so the two columns contradict
             // each other.
             ExecSql(StoreFile(), "UPDATE prefs SET value='seven'");
         },
         "\"old\" is an int but does not hold an integer"},
        {"int entry beyond 32 bits",
         [&] {
             MakeStore();
             // 4294967296 is 2 to the power 32. Cut down to 32 bits it would read as 0 and pass
             // for a real value.
             ExecSql(StoreFile(), "UPDATE prefs SET value=4294967296");
         },
         "32-bit range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        c.damage();
        // Read before the store is opened, since opening renames the file. The copy is compared
        // with the renamed file below.
        const std::string before = ReadFile(StoreFile());
        {
            auto store = PrefsStore::Open(StoreFile());
            const auto warnings = store->TakeWarnings();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_THAT(warnings[0], HasSubstr(StoreFile().string() + " could not be read"));
            EXPECT_THAT(warnings[0], HasSubstr(c.problem));
            EXPECT_THAT(warnings[0], HasSubstr(".corrupt-"));
            // The first call handed the warnings over and emptied the list.
            EXPECT_THAT(store->TakeWarnings(), IsEmpty());
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_FALSE(store->HasKey("old"));
            // No Commit follows: the store's end at the closing brace has to write this, and
            // ExpectOnlyTheNewEntry looks for it.
            store->SetInt("new", 5);
        }
        EXPECT_EQ(CountFiles("prefs.db.corrupt-"), 1);
        // The damaged bytes are kept, untouched, under the name the warning gives.
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.corrupt-")) {
                // Comparing inside EXPECT_TRUE makes a mismatch print the file name instead of
                // kilobytes of binary data.
                EXPECT_TRUE(ReadFile(entry.path()) == before)
                    << name << " differs from the damaged file";
            }
        }
        ExpectOnlyTheNewEntry();
    }
}

TEST_F(PrefsRecoveryTest, EmptyFileIsANewStore) {
    // SQLite takes a file of zero bytes for an empty database, so there is nothing to move aside
    // or warn about.
    WriteFile(StoreFile(), "");
    {
        auto store = PrefsStore::Open(StoreFile());
        EXPECT_THAT(store->TakeWarnings(), IsEmpty());
        store->SetInt("new", 5);
    }
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
    ExpectOnlyTheNewEntry();
}

TEST_F(PrefsRecoveryTest, FirstLaunchStoppedAtAnyStepLeavesAStoreThatOpens) {
    using Step = PrefsDatabase::CreateStep;
    // The side file's name ends in the process id. The store below is opened by this same process,
    // so it meets the leftover under the very name it will use itself.
    const std::filesystem::path ownSide = Folder() / ("prefs.db.new-" + std::to_string(getpid()));
    const struct {
        const char* name;
        bool linked;
        // Leaves the folder as a process stopped at that point would. Given a step, Create returns
        // with success once that step is done and leaves the later ones out.
        std::function<void()> crash;
    } cases[] = {
        {"before anything was written", false, [] {}},
        {"while the side file was written", false,
         [&] {
             // The length of 16 keeps the NUL that ends SQLite's header string. The file thus
             // begins like a database but stops after 25 bytes.
             WriteFile(ownSide, std::string("SQLite format 3\0", 16) + "cut short");
             // SQLite looks for a rollback journal under the database's name plus "-journal", so
             // this leftover would belong to a new side file of the same name.
             WriteFile(ownSide.string() + "-journal", "not a journal");
             WriteFile(Folder() / "prefs.db.new-1", "another process's attempt");
         }},
        {"after the side file was written", false,
         [&] { ASSERT_TRUE(PrefsDatabase::Create(StoreFile(), Step::SideFileWritten).Ok()); }},
        {"after it was linked in place", true,
         [&] { ASSERT_TRUE(PrefsDatabase::Create(StoreFile(), Step::Linked).Ok()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        c.crash();
        {
            auto store = PrefsStore::Open(StoreFile());
            EXPECT_THAT(store->TakeWarnings(), IsEmpty());
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_FALSE(store->HasKey("new"));
            store->SetInt("new", 5);
            EXPECT_TRUE(store->Commit().Ok());
        }
        EXPECT_EQ(CountFiles(".corrupt-"), 0);
        // Once linked, a side file left is only a second name of the store; before, the next
        // attempt replaces it.
        if (!c.linked) {
            EXPECT_FALSE(std::filesystem::exists(ownSide)) << "a side file was left";
        }
        ExpectOnlyTheNewEntry();
    }
}

TEST_F(PrefsRecoveryTest, CreatingNeverReplacesAStoreMadeMeanwhile) {
    MakeStore();
    // Creation has to fail when the name is taken, which protects a store that another process
    // finished first: "old" = 1 must still be there, and the losing attempt must clear away its
    // side file.
    EXPECT_FALSE(PrefsDatabase::Create(StoreFile()).Ok());
    auto store = PrefsStore::Open(StoreFile());
    EXPECT_THAT(store->TakeWarnings(), IsEmpty());
    EXPECT_EQ(store->GetInt("old", -1), 1);
    EXPECT_EQ(CountFiles(".new-"), 0);
}

TEST_F(PrefsRecoveryTest, UnusableLocationFallsBackToMemory) {
    // What a case hands to the loop: the path to open and, for the locked case, the connection
    // that holds the lock. The lock is null in the others. Dropping the last copy of the pointer
    // closes the connection.
    struct Setup {
        std::filesystem::path file;
        std::shared_ptr<sqlite3> lock;  // another connection holding the write lock
    };
    const struct {
        const char* name;
        std::function<Setup()> prepare;
        const char* problem;
    } cases[] = {
        // chmod does not stop root; a path through a regular file stops everyone.
        {"folder below a regular file",
         [&] {
             // "plain" is a file, so no folder "plain/sub" can be made below it.
             WriteFile(Folder() / "plain", "x");
             return Setup{Folder() / "plain" / "sub" / "prefs.db", nullptr};
         },
         "cannot be created"},
        {"a folder where the file should be",
         [&] {
             std::filesystem::create_directories(StoreFile());
             return Setup{StoreFile(), nullptr};
         },
         "opening"},
        {"file locked by another process",
         [&] {
             MakeStore();
             sqlite3* raw = nullptr;
             EXPECT_EQ(sqlite3_open(StoreFile().c_str(), &raw), SQLITE_OK);
             // The local pointer ends with the lambda; the copy in the returned Setup keeps the
             // connection, and so the lock, alive while the store is opened.
             std::shared_ptr<sqlite3> db(raw, sqlite3_close);
             EXPECT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
             return Setup{StoreFile(), db};
         },
         "locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        Setup setup = c.prepare();
        {
            auto store = PrefsStore::Open(setup.file);
            const auto warnings = store->TakeWarnings();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_THAT(warnings[0], HasSubstr(setup.file.string() + " cannot be used"));
            EXPECT_THAT(warnings[0], HasSubstr(c.problem));
            EXPECT_THAT(warnings[0], HasSubstr("kept in memory"));
            EXPECT_FALSE(store->IsPersistent());
            store->SetInt("new", 5);
            EXPECT_EQ(store->GetInt("new"), 5);
            // A store in memory has no file to write, and its commit still counts as a success.
            EXPECT_TRUE(store->Commit().Ok());
        }
        // Nothing was renamed: only damage justifies that.
        EXPECT_EQ(CountFiles(".corrupt-"), 0);
        // Freed before the file is opened again; otherwise that store would fall back to memory
        // too and warn.
        setup.lock.reset();
        // True for the locked case alone, as the other two have no regular file at the path. The
        // locked file must still hold its old entry, and "new" was lost with the store in memory.
        if (std::filesystem::is_regular_file(setup.file)) {
            auto store = PrefsStore::Open(setup.file);
            EXPECT_THAT(store->TakeWarnings(), IsEmpty());
            EXPECT_EQ(store->GetInt("old", -1), 1);
            EXPECT_FALSE(store->HasKey("new"));
        }
    }
}

TEST_F(PrefsRecoveryTest, FailedCommitKeepsTheChangesForTheNextOne) {
    MakeStore();
    auto store = PrefsStore::Open(StoreFile());
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("new", 5);
    // One write and one deletion are pending, so the retry has to carry both kinds of change; the
    // final check looks for each.
    store->DeleteKey("old");
    {
        // Another process holds the write lock for the whole attempt.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> lock(other, sqlite3_close);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto failed = store->Commit();
        ASSERT_FALSE(failed.Ok());
        EXPECT_THAT(failed.ErrorMessage(), HasSubstr(StoreFile().string()));
        EXPECT_THAT(failed.ErrorMessage(), HasSubstr("locked"));
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(store->GetInt("new"), 5);
    }
    // The block above closed the other connection, so the same changes can now go through.
    ASSERT_TRUE(store->Commit().Ok());
    EXPECT_FALSE(store->HasPendingChanges());
    store.reset();
    ExpectOnlyTheNewEntry();
}

TEST_F(PrefsRecoveryTest, KilledProcessKeepsCommittedWritesAndLosesTheRest) {
    MakeStore();
    // The child reports through this pipe once it has tried its commit. Without it the kill could
    // come before anything was written.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child uses no test macros: a failure recorded in its copy of the process would not reach
    // the parent. It sends 'y' or 'n' instead.
    if (child == 0) {
        close(ready[0]);
        auto store = PrefsStore::Open(StoreFile());
        store->SetInt("committed", 7);
        store->SetString("text", "kept");
        store->DeleteKey("old");
        const char committed = store->Commit().Ok() && store->TakeWarnings().empty() ? 'y' : 'n';
        // These two stay pending when the process dies: a new key, and a new value for one already
        // committed. The parent would read 9 or 8 if either had reached the file.
        store->SetInt("uncommitted", 9);
        store->SetInt("committed", 8);
        (void)!write(ready[1], &committed, 1);
        // The child must not leave this block, because the store's destructor would commit the
        // pending writes. The loop is there since pause returns after a handled signal.
        for (;;) pause();  // killed here, with writes pending
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early,
    // instead of waiting forever.
    close(ready[1]);
    char committed = 0;
    ASSERT_EQ(read(ready[0], &committed, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Shows that the child was ended by the signal and did not exit by itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Checked after the child has been killed and waited for, so that an 'n' leaves no process
    // behind.
    ASSERT_EQ(committed, 'y');

    auto store = PrefsStore::Open(StoreFile());
    EXPECT_THAT(store->TakeWarnings(), IsEmpty());
    EXPECT_EQ(store->GetInt("committed", -1), 7);
    EXPECT_EQ(store->GetString("text"), "kept");
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_FALSE(store->HasKey("uncommitted"));
}

}  // namespace
