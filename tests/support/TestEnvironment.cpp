// Linked into every test binary: the environment tests expect, whether ctest or a developer
// starts the binary. Set before main, so SDL and Mesa see it when they first look.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("CRANEHOUSE_ASSETS", CRANEHOUSE_TEST_ASSETS, 0);
    }
} gTestEnvironment;
}  // namespace

// Allocations the sanitizer runtimes make for themselves.
extern "C" const char* __lsan_default_suppressions() { return "leak:libubsan.so\n"; }
