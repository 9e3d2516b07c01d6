#include "engine/prefs/WriteBack.h"

#include <emscripten.h>

namespace engine {

// The page keeps the data folder in IndexedDB and writes it back when asked (cmake/web/shell.html).
void WriteBackCommitted() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.writeBackSaves) Module.writeBackSaves();
    });
}

}  // namespace engine
