#pragma once
#include <functional>
#include <memory>

namespace engine {

// A thread whose end the main loop checks each frame rather than waits for: a browser's page
// thread may never block. Destroying it waits for the work to end.
class WorkerThread {
public:
    WorkerThread();
    explicit WorkerThread(std::function<void()> work);
    ~WorkerThread();
    WorkerThread(WorkerThread&&) noexcept;
    // Waits for the work this one ran before taking the other's.
    WorkerThread& operator=(WorkerThread&&) noexcept;

    // True once the work has returned (or there was none); all it wrote is visible from then on.
    // Never blocks.
    bool Ended();
    // Blocks until the work has returned: for tear-down.
    void Wait();

private:
    struct Running;
    std::unique_ptr<Running> _running;
};

}  // namespace engine
