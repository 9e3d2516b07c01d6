#pragma once
// A fresh folder under the system's temporary one, removed with everything in it at the end;
// empty when none could be made. No GoogleTest here, so benchmarks use it too.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace enginetest {

struct TempFolder {
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "cranehouse-run-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace enginetest
