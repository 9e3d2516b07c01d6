#include "engine/core/WorkerThread.h"

#include <pthread.h>

#include <system_error>

namespace engine {

// On POSIX threads: only a join that never waits finds the end, as in a browser even joining a
// thread that has ended counts as blocking the page's thread.
struct WorkerThread::Running {
    pthread_t thread{};
    std::function<void()> work;
};

WorkerThread::WorkerThread() = default;

WorkerThread::WorkerThread(std::function<void()> work) : _running(std::make_unique<Running>()) {
    _running->work = std::move(work);
    auto run = [](void* running) -> void* {
        static_cast<Running*>(running)->work();
        return nullptr;
    };
    if (int error = pthread_create(&_running->thread, nullptr, run, _running.get()))
        throw std::system_error(error, std::generic_category(), "starting a worker thread");
}

WorkerThread::~WorkerThread() { Wait(); }

WorkerThread::WorkerThread(WorkerThread&&) noexcept = default;

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        Wait();
        _running = std::move(other._running);
    }
    return *this;
}

bool WorkerThread::Ended() {
    if (!_running) return true;
    if (pthread_tryjoin_np(_running->thread, nullptr) != 0) return false;
    _running.reset();
    return true;
}

void WorkerThread::Wait() {
    if (!_running) return;
    pthread_join(_running->thread, nullptr);
    _running.reset();
}

}  // namespace engine
