#include "engine/core/WorkerThread.h"

#include <pthread.h>

#include <atomic>
#include <system_error>

namespace engine {

// On POSIX threads. The work's end is a flag its thread sets as its last act: a glibc-only
// try-join would not build with Android's C library. Once the flag is up the thread is only
// returning, so the join after it does not wait long; a browser counts even that as blocking the
// page's thread, so there the join is tried instead and the end found on a later check.
struct WorkerThread::Running {
    pthread_t thread{};
    std::function<void()> work;
    std::atomic<bool> returned{false};
};

WorkerThread::WorkerThread() = default;

WorkerThread::WorkerThread(std::function<void()> work) : _running(std::make_unique<Running>()) {
    _running->work = std::move(work);
    auto run = [](void* running) -> void* {
        auto* self = static_cast<Running*>(running);
        self->work();
        self->returned.store(true, std::memory_order_release);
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
    if (!_running->returned.load(std::memory_order_acquire)) return false;
#ifdef __EMSCRIPTEN__
    if (pthread_tryjoin_np(_running->thread, nullptr) != 0) return false;
#else
    pthread_join(_running->thread, nullptr);
#endif
    _running.reset();
    return true;
}

void WorkerThread::Wait() {
    if (!_running) return;
    pthread_join(_running->thread, nullptr);
    _running.reset();
}

}  // namespace engine
