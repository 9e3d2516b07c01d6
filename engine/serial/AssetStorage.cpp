/*
 * Reads asset bytes through SDL streams, from a plain folder or a packed archive. ReadAll and
 * ReadPart are written once on top of each storage's own Open and Where, so all kinds of storage
 * share the same limits and messages. Each of these calls opens its own stream, which closes when
 * the call returns, so no read position is shared between them. OpenAssetStorage chooses the kind
 * of storage from the path.
 */
#include "engine/serial/AssetStorage.h"

#include <SDL_error.h>

#include <algorithm>
#include <set>

#include "engine/serial/AssetArchive.h"

namespace engine {

namespace fs = std::filesystem;

AssetStream& AssetStream::operator=(AssetStream&& other) noexcept {
    // Without this test, assigning a stream to itself would close its handle and leave it empty.
    if (this != &other) {
        if (_rw) SDL_RWclose(_rw);
        _rw = std::exchange(other._rw, nullptr);
    }
    return *this;
}

AssetStream::~AssetStream() {
    if (_rw) SDL_RWclose(_rw);
}

size_t AssetStream::Read(void* into, size_t bytes) {
    size_t done = 0;
    // SDL_RWread may give fewer bytes than asked for, so it is repeated until the request is
    // filled; zero means the end or an error.
    while (done < bytes) {
        const size_t got = SDL_RWread(_rw, static_cast<char*>(into) + done, 1, bytes - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

int64_t AssetStream::Size() const {
    return SDL_RWsize(_rw);
}

bool AssetStream::Seek(int64_t offset) {
    return SDL_RWseek(_rw, offset, RW_SEEK_SET) == offset;
}

Result<std::string> AssetStorage::ReadAll(std::string_view file, size_t maxBytes) const {
    auto stream = Open(file);
    if (!stream) return stream.GetError();
    const int64_t size = stream->Size();
    if (size < 0) return Result<std::string>::Fail(Where(file) + ": cannot tell its size");
    // A negative size has been refused above, so the cast keeps the value. The limit is checked
    // before the buffer is allocated.
    if (static_cast<uint64_t>(size) > maxBytes)
        return Result<std::string>::Fail(Where(file) + ": " + std::to_string(size) +
                                         " bytes is more than the " + std::to_string(maxBytes) +
                                         " an asset file may hold");
    std::string bytes(static_cast<size_t>(size), '\0');
    if (stream->Read(bytes.data(), bytes.size()) != bytes.size())
        return Result<std::string>::Fail(Where(file) + ": read failed (" + SDL_GetError() + ")");
    return bytes;
}

Result<std::string> AssetStorage::ReadPart(std::string_view file, uint64_t offset,
                                           size_t bytes) const {
    auto stream = Open(file);
    if (!stream) return stream.GetError();
    // The limit is on the part asked for, not on the size of the file, and guards the allocation
    // below.
    if (bytes > kMaxFileBytes)
        return Result<std::string>::Fail(Where(file) + ": " + std::to_string(bytes) +
                                         " bytes is more than an asset file may hold");
    std::string part(bytes, '\0');
    // An offset above INT64_MAX would turn negative in the cast, so it is refused before the seek.
    if (offset > uint64_t(INT64_MAX) || !stream->Seek(int64_t(offset)) ||
        stream->Read(part.data(), bytes) != bytes)
        return Result<std::string>::Fail(Where(file) + ": cannot read " + std::to_string(bytes) +
                                         " bytes at byte " + std::to_string(offset));
    return part;
}

FolderStorage::FolderStorage(fs::path root) : _root(std::move(root)) {}

bool FolderStorage::Contains(std::string_view file) const {
    std::error_code error;
    return fs::is_regular_file(_root / file, error);
}

std::vector<std::string> FolderStorage::List(std::string_view folder) const {
    std::vector<std::string> names;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(_root / folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Result<AssetStream> FolderStorage::Open(std::string_view file) const {
    const fs::path path = _root / file;
    // Checked first so that a missing file gets its own message. A folder of that name fails here
    // too, as only regular files count.
    if (!Contains(file)) return Result<AssetStream>::Fail(path.string() + " does not exist");
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return Result<AssetStream>::Fail(path.string() + ": cannot be read (" + SDL_GetError() +
                                         ")");
    return AssetStream(rw);
}

std::string FolderStorage::Where(std::string_view file) const {
    return (_root / file).string();
}

Result<std::shared_ptr<const AssetStorage>> OpenAssetStorage(const fs::path& path) {
    using R = Result<std::shared_ptr<const AssetStorage>>;
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::shared_ptr<const AssetStorage>(
            std::make_shared<FolderStorage>(path.lexically_normal()));
    // Tried before asking the file system: inside an Android package only SDL sees the file.
    auto archive = ArchiveStorage::FromFile(path);
    if (archive) return std::shared_ptr<const AssetStorage>(std::move(archive).Value());
    // Asked only once the archive has failed to open, to choose the message: either nothing is at
    // the path, or the archive's own error says what is wrong with it.
    if (!fs::exists(path, error))
        return R::Fail("assets " + path.string() + ": there is no such folder or archive file");
    return archive.GetError();
}

}  // namespace engine
