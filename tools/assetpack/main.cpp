// Packs an assets folder into the one archive file the game can read instead of the folder:
//   assetpack <assets folder> <archive>
#include <cstdio>

#include "engine/serial/AssetArchive.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetpack <assets folder> <archive>\n");
        return 2;
    }
    auto written = engine::WriteAssetArchive(argv[1], argv[2]);
    if (!written) {
        std::fprintf(stderr, "assetpack: %s\n", written.ErrorMessage().c_str());
        return 1;
    }
    return 0;
}
