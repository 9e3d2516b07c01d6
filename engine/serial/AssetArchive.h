#pragma once
// One file holding every asset file: what a phone's package ships, and what `make run` reads
// since it starts faster than a folder. Made at build time by tools/assetpack.
//
// Layout, little-endian: the 8-byte magic "CHPACK01", u32 entry count, then per entry u64
// offset, u64 size, u16 name length and the name ('/'-separated, relative), then the files'
// bytes. Offsets count from the archive's start.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/serial/AssetStorage.h"

namespace engine {

class ArchiveStorage final : public AssetStorage {
public:
    // Reads and checks the index; a damaged archive is refused naming the fault.
    static Result<std::shared_ptr<const ArchiveStorage>> FromFile(std::filesystem::path archive);

    bool Contains(std::string_view file) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    Result<AssetStream> Open(std::string_view file) const override;
    std::string Where(std::string_view file) const override;
    const std::filesystem::path& Location() const override { return _archive; }
    size_t FileCount() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t offset = 0;
        uint64_t size = 0;
    };
    explicit ArchiveStorage(std::filesystem::path archive) : _archive(std::move(archive)) {}

    std::filesystem::path _archive;
    std::map<std::string, Entry, std::less<>> _entries;
};

// Packs every regular file under `folder` into `archive` (written beside it, then renamed over
// it). Names are sorted, so the same folder gives the same bytes.
Result<size_t> WriteAssetArchive(const std::filesystem::path& folder,
                                 const std::filesystem::path& archive);

}  // namespace engine
