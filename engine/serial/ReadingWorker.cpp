/*
 * Wraps the work so that SDL's cleanup runs on the same thread, after it.
 */
#include "engine/serial/ReadingWorker.h"

#include <SDL_thread.h>

namespace engine {

WorkerThread StartReadingWorker(std::function<void()> work) {
    return WorkerThread([work = std::move(work)] {
        work();
        SDL_TLSCleanup();
    });
}

}  // namespace engine
