/*
 * Checks that one data folder serves one running program at a time: inside a process, across a
 * fork, and through RunApplication. The tests take a lock with DataFolderLock::Take, try to take
 * it again, and read the refusal from the Result or from the program's stderr and exit code. A
 * lock lasts as long as the object holding it, so the scopes and assignments below decide when the
 * folder is free again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/DataFolderLock.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

TEST(DataFolderLock, ASecondTakerIsRefusedNamingTheFolderAndTheHolderUntilItLetsGo) {
    enginetest::TempFolder folder;
    const auto data = folder.path / "data";
    {
        Result<DataFolderLock> first = DataFolderLock::Take(data, "houses");
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->Held());
        EXPECT_EQ(first->Warning(), "");
        EXPECT_TRUE(std::filesystem::exists(data / "houses.lock")) << "the folder is made";

        Result<DataFolderLock> second = DataFolderLock::Take(data, "houses");
        ASSERT_FALSE(second);
        EXPECT_EQ(second.ErrorMessage(),
                  "another houses (process " + std::to_string(::getpid()) +
                      ") is running on the data folder " + data.string() +
                      "; only one may use it at a time (close it, or give this one another "
                      "--data-dir)");
        // The Result is a temporary, so this other lock is given back at the end of the statement.
        EXPECT_TRUE(DataFolderLock::Take(folder.path / "other", "houses"))
            << "another folder is another lock";
        DataFolderLock moved = std::move(first.Value());
        EXPECT_TRUE(moved.Held());
        EXPECT_FALSE(DataFolderLock::Take(data, "houses")) << "a move keeps the lock";
    }
    EXPECT_TRUE(DataFolderLock::Take(data, "houses")) << "given back when the holder ends";
}

// A phone kills apps without warning: the lock must not outlive the process.
TEST(DataFolderLock, AKilledHolderLeavesNoStaleLock) {
    enginetest::TempFolder folder;
    // The child reports over this pipe once it has tried to take the lock; without that the parent
    // could call Take first and win the lock itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Result<DataFolderLock> lock = DataFolderLock::Take(folder.path, "houses");
        const char held = lock && lock->Held() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // The child must not return into the test runner or destroy its lock object: the kill has
        // to find the lock still held.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    Result<DataFolderLock> refused = DataFolderLock::Take(folder.path, "houses");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.ErrorMessage().find("(process " + std::to_string(child) + ")"),
              std::string::npos)
        << refused.ErrorMessage();
    kill(child, SIGKILL);
    // kill does not wait; reaping the child makes sure it has ended, and its lock with it, before
    // the next Take.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(DataFolderLock::Take(folder.path, "houses"));
}

TEST(DataFolderLock, AFolderWithoutRoomForALockFileIsAWarningNotARefusal) {
    enginetest::TempFolder folder;
    // Tests may run as root: a folder in the way is what reliably fails.
    std::filesystem::create_directories(folder.path / "houses.lock" / "in-the-way");
    Result<DataFolderLock> lock = DataFolderLock::Take(folder.path, "houses");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->Held());
    EXPECT_NE(
        lock->Warning().find("cannot make the lock file " + (folder.path / "houses.lock").string()),
        std::string::npos)
        << lock->Warning();
}

TEST(DataFolderLock, ASecondRunOnTheSameFolderEndsWithCodeOneAndTheMessage) {
    enginetest::TempFolder folder;
    Result<DataFolderLock> first = DataFolderLock::Take(folder.path, "cranehouse");
    ASSERT_TRUE(first);
    const std::string dir = folder.path.string();
    const char* argv[] = {"cranehouse", "--headless", "--frames", "2", "--data-dir", dir.c_str()};
    AppEntry entry;
    entry.program.name = "cranehouse";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApplication(6, argv, entry), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cranehouse: another cranehouse (process "), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(folder.path / "cranehouse.log"))
        << "the refused run touches nothing in the folder";

    // Assigning an empty lock drops the held one, so the same arguments that were refused now run
    // and end with code 0.
    first = DataFolderLock{};
    EXPECT_EQ(RunApplication(6, argv, entry), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "cranehouse.log"));
}

}  // namespace
