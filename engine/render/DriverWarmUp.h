#pragma once
#include <memory>
#include <string>

#include "engine/core/WorkerThread.h"

namespace engine {

// Loads the GL driver on a thread of its own while the main thread gets on with the start:
// under a software driver, loading and relocating its libraries is most of what opening a
// context costs. The contexts are still made on the main thread afterwards, as SDL wants; they
// find the libraries loaded. A warm-up that fails changes nothing: the context made later
// reports what is wrong.
class DriverWarmUp {
public:
    // nullptr where there is nothing to load ahead (the browser).
    static std::shared_ptr<DriverWarmUp> Start();
    ~DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    DriverWarmUp& operator=(const DriverWarmUp&) = delete;

    // Whether the loading has ended: a context made now would not wait for it.
    bool Done() { return _thread.Ended(); }
    void Wait();
    // After Wait: whether the driver is a software rasteriser (Mesa's swrast loader), whose
    // window surfaces report samples and draw none.
    bool SoftwareDriver();

private:
    DriverWarmUp() = default;

    std::string _driver;  // the worker's until done
    WorkerThread _thread;
};

}  // namespace engine
