#include "engine/render/DriverPin.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#define ENGINE_PIN_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) && defined(__linux__)
#define ENGINE_PIN_LIBRARIES 1
#endif
#endif

#if defined(ENGINE_PIN_LIBRARIES)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void KeepLoadedLibrariesForLeakCheck() {
#if defined(ENGINE_PIN_LIBRARIES)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock. The handles are never closed:
    // keeping the libraries is the point.
    for (const std::string& name : names)
        (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine
