/*
 * Tests a thread wrapper that reports when its work has returned and waits for that work before
 * letting go of it. The work is held back by a promise or a short sleep, so a missing wait would
 * show.
 */
#include "engine/core/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using engine::WorkerThread;

TEST(WorkerThread, EndedTurnsTrueOnlyOnceTheWorkHasReturned) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int written = 0;
    WorkerThread worker([&] {
        released.wait();
        written = 42;
    });
    // The work is blocked until the promise is set, so Ended cannot be true yet, however the
    // threads are scheduled.
    for (int check = 0; check < 3; ++check) EXPECT_FALSE(worker.Ended());
    release.set_value();
    while (!worker.Ended()) std::this_thread::yield();
    EXPECT_EQ(written, 42) << "what the work wrote is visible once it has ended";
    EXPECT_TRUE(worker.Ended()) << "and it stays ended";
}

TEST(WorkerThread, NoWorkHasEnded) {
    WorkerThread none;
    EXPECT_TRUE(none.Ended());
    none.Wait();
}

// Tear-down and replacing a worker must not leave its work running behind them.
TEST(WorkerThread, DestroyingOrReplacingWaitsForTheWork) {
    const auto slowWork = [](std::atomic<bool>& done) {
        return [&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        };
    };
    // Declared before the worker, because the work writes to it by reference.
    std::atomic<bool> destroyedDone{false};
    { WorkerThread worker(slowWork(destroyedDone)); }
    EXPECT_TRUE(destroyedDone);

    std::atomic<bool> replacedDone{false};
    std::atomic<bool> secondDone{false};
    WorkerThread worker(slowWork(replacedDone));
    // The assignment must wait for the first work before taking over the second.
    worker = WorkerThread(slowWork(secondDone));
    EXPECT_TRUE(replacedDone);
    worker.Wait();
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(worker.Ended());
}

}  // namespace
