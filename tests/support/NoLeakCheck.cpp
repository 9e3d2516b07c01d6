// For sanitizer builds of tests that make GL contexts: the GL driver is unloaded before the leak
// check runs, so its own leaks cannot be told from ours by name. Everything else is checked.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
