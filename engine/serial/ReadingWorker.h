#pragma once
#include <functional>

#include "engine/core/WorkerThread.h"

namespace engine {

// A worker thread that reads assets. A failed read leaves its text in SDL's per-thread state,
// which SDL frees only for threads it made; this one frees it as the work's last act.
WorkerThread StartReadingWorker(std::function<void()> work);

}  // namespace engine
