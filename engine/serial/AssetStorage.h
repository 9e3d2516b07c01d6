#pragma once
// Where the bytes of asset files come from: a folder, or one packed archive file
// (AssetArchive.h). Both read through SDL_RWops, so on Android, where SDL serves relative paths
// from the package's assets, the same code reads the archive shipped inside the package.
#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// An open file of a storage, read from its start. Owns its SDL_RWops.
class AssetStream {
public:
    explicit AssetStream(SDL_RWops* rw) : _rw(rw) {}
    AssetStream(AssetStream&& other) noexcept : _rw(std::exchange(other._rw, nullptr)) {}
    AssetStream& operator=(AssetStream&& other) noexcept;
    AssetStream(const AssetStream&) = delete;
    AssetStream& operator=(const AssetStream&) = delete;
    ~AssetStream();

    // Bytes read, fewer only at the end or on a read error.
    size_t Read(void* into, size_t bytes);
    // The file's size, or -1 when the source cannot tell.
    int64_t Size() const;
    // Goes to `offset` bytes from the file's start; false when the source cannot.
    bool Seek(int64_t offset);
    SDL_RWops* RwOps() const { return _rw; }

private:
    SDL_RWops* _rw = nullptr;
};

// Files by '/'-separated names relative to the storage ("materials/Wood.mat.json"). A storage
// does not change once open: every call is safe from any thread.
class AssetStorage {
public:
    // No asset file is larger; a larger one is refused before it is read.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    virtual ~AssetStorage() = default;
    virtual bool Contains(std::string_view file) const = 0;
    // Names of the files and folders right inside `folder` ("" is the top), sorted; for
    // "did you mean" hints.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    virtual Result<AssetStream> Open(std::string_view file) const = 0;
    // How messages name one of its files: "assets/materials/Wood.mat.json".
    virtual std::string Where(std::string_view file) const = 0;
    // The folder or archive itself, as given.
    virtual const std::filesystem::path& Location() const = 0;

    // A whole file; a missing, unreadable or too large one is an error naming it.
    Result<std::string> ReadAll(std::string_view file, size_t maxBytes = kMaxFileBytes) const;
    // `bytes` bytes of a file from `offset` on; a file that ends before is an error naming it.
    Result<std::string> ReadPart(std::string_view file, uint64_t offset, size_t bytes) const;
};

// A folder of asset files.
class FolderStorage final : public AssetStorage {
public:
    explicit FolderStorage(std::filesystem::path root);
    bool Contains(std::string_view file) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    Result<AssetStream> Open(std::string_view file) const override;
    std::string Where(std::string_view file) const override;
    const std::filesystem::path& Location() const override { return _root; }

private:
    std::filesystem::path _root;
};

// A folder, or an archive when `path` is a file.
Result<std::shared_ptr<const AssetStorage>> OpenAssetStorage(const std::filesystem::path& path);

}  // namespace engine
