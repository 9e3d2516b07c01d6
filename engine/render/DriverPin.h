#pragma once

namespace engine {

// Sanitizer builds only (elsewhere a no-op): keeps every library loaded so far mapped until the
// process ends. The GL driver unloads itself in its exit handler, before the leak check runs,
// and its own leaks would then come from an unknown module that no suppression can name
// (scripts/lsan.supp names the driver). Called once the driver is loaded.
void KeepLoadedLibrariesForLeakCheck();

}  // namespace engine
