/*
 * Packs a folder of asset files into one archive and serves such an archive as read-only storage.
 * The writer gathers all contents in memory, lays out the index in front of them and puts the
 * result in place by a rename. The reader parses the index once into a sorted map and checks each
 * entry before it hands out a storage. Opening a file then makes an SDL stream over that file's
 * byte range, whose callbacks turn positions in the file into positions in the archive.
 */
#include "engine/serial/AssetArchive.h"

#include <SDL_error.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "engine/serial/AssetName.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'C', 'H', 'P', 'A', 'C', 'K', '0', '1'};
// Keeps a damaged count from making FromFile reserve memory for billions of entries. The writer
// refuses more than this too, so it makes no archive the reader would reject.
constexpr uint32_t kMaxEntries = 1u << 20;
// Offset, size and name length: 18 bytes ahead of each name.
constexpr size_t kEntryFixedBytes = 8 + 8 + 2;

// Shifts bytes in from last to first, so the host's byte order doesn't matter: the hex bytes 34 12
// give 0x12, then 0x1234. More than 8 bytes would not fit.
uint64_t GetLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Bits above the given width are dropped, so a value must be known to fit first.
void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}

// One file's bytes inside the archive, as a stream of its own.
struct Window {
    // Owned by the window; WindowClose closes it.
    SDL_RWops* archive;
    // `offset` counts from the archive's start, `position` from the file's own start, staying
    // within 0 and `size`.
    Sint64 offset, size, position = 0;
};

Window& WindowOf(SDL_RWops* rw) {
    return *static_cast<Window*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL WindowSize(SDL_RWops* rw) {
    return WindowOf(rw).size;
}

// Moves only the window's own position; the archive handle follows at the next read. In a file of
// 100 bytes, RW_SEEK_END with -10 gives 90. Seeking to 100, the end, is allowed, and a refused
// seek leaves the position as it was.
Sint64 SDLCALL WindowSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Window& w = WindowOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? w.position : w.size;
    const Sint64 to = base + offset;
    if (to < 0 || to > w.size) return SDL_SetError("seek outside the archived file");
    w.position = to;
    return to;
}

// Reads whole elements only, as SDL expects: with 18 bytes left, ten elements of 4 bytes become
// four, and the last 2 bytes stay unread. The clamp keeps a read from running into the next file.
size_t SDLCALL WindowRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
    Window& w = WindowOf(rw);
    // Guards the division below.
    if (size == 0) return 0;
    const Sint64 left = w.size - w.position;
    const size_t whole = std::min<size_t>(count, static_cast<size_t>(left) / size);
    if (whole == 0) return 0;
    if (SDL_RWseek(w.archive, w.offset + w.position, RW_SEEK_SET) < 0) return 0;
    const size_t got = SDL_RWread(w.archive, into, size, whole);
    w.position += static_cast<Sint64>(got * size);
    return got;
}

size_t SDLCALL WindowWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("archived files are read-only");
    return 0;
}

// The window is reached through `rw`, so `rw` is freed last.
int SDLCALL WindowClose(SDL_RWops* rw) {
    Window* w = &WindowOf(rw);
    const int closed = SDL_RWclose(w->archive);
    delete w;
    SDL_FreeRW(rw);
    return closed;
}

}  // namespace

Result<std::shared_ptr<const ArchiveStorage>> ArchiveStorage::FromFile(fs::path archive) {
    using R = Result<std::shared_ptr<const ArchiveStorage>>;
    // Taken now because `archive` is moved into the storage before the later messages need it.
    const std::string where = archive.string();
    AssetStream in(SDL_RWFromFile(archive.c_str(), "rb"));
    if (!in.RwOps()) return R::Fail(where + ": cannot open the archive (" + SDL_GetError() + ")");
    const int64_t fileSize = in.Size();
    std::array<uint8_t, 12> head;
    // The order matters: the magic is compared only once all 12 bytes have been read.
    if (fileSize < 0 || in.Read(head.data(), head.size()) != head.size() ||
        std::memcmp(head.data(), kMagic.data(), kMagic.size()) != 0)
        return R::Fail(where + ": not an asset archive (it does not start with " +
                       std::string(kMagic.data(), kMagic.size()) + ")");
    const uint32_t count = static_cast<uint32_t>(GetLe(head.data() + 8, 4));
    if (count > kMaxEntries)
        return R::Fail(where + ": claims " + std::to_string(count) + " files, more than " +
                       std::to_string(kMaxEntries));

    // The constructor is private, which rules out make_shared.
    auto storage = std::shared_ptr<ArchiveStorage>(new ArchiveStorage(std::move(archive)));
    // Grows with each entry to the first byte after the index. It is final only after the loop, so
    // the overlap check needs a second pass.
    uint64_t indexEnd = head.size();
    std::vector<std::pair<std::string, Entry>> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string entry = where + ": index entry " + std::to_string(i);
        std::array<uint8_t, kEntryFixedBytes> fixed;
        if (in.Read(fixed.data(), fixed.size()) != fixed.size())
            return R::Fail(entry + " is cut short");
        const uint64_t offset = GetLe(fixed.data(), 8), size = GetLe(fixed.data() + 8, 8);
        std::string name(GetLe(fixed.data() + 16, 2), '\0');
        if (in.Read(name.data(), name.size()) != name.size())
            return R::Fail(entry + " is cut short");
        if (auto checked = CheckAssetName(name); !checked)
            return R::Fail(entry + ": " + checked.ErrorMessage());
        indexEnd += fixed.size() + name.size();
        // Compares by subtraction because offset + size could wrap around. In an archive of 1000
        // bytes, offset 900 with size 200 fails, as only 100 bytes are left.
        if (offset > static_cast<uint64_t>(fileSize) ||
            size > static_cast<uint64_t>(fileSize) - offset)
            return R::Fail(entry + " ('" + name + "') lies past the archive's end");
        entries.emplace_back(std::move(name), Entry{offset, size});
    }
    for (auto& [name, entry] : entries) {
        if (entry.offset < indexEnd)
            return R::Fail(where + ": '" + name + "' overlaps the archive's index");
        if (!storage->_entries.emplace(name, entry).second)
            return R::Fail(where + ": '" + name + "' is in the archive twice");
    }
    return std::shared_ptr<const ArchiveStorage>(std::move(storage));
}

bool ArchiveStorage::Contains(std::string_view file) const {
    return _entries.find(file) != _entries.end();
}

// Gives the direct children of a folder, as the sorted map keeps names with one prefix together.
// "templates/A.json", "templates/ui/B.json" and "templates/ui/C.json" list as "A.json" and "ui".
// An empty folder name lists the top level, and an unknown folder gives an empty list.
std::vector<std::string> ArchiveStorage::List(std::string_view folder) const {
    std::string prefix(folder);
    // Without the slash, "ui" would also match "ui2/A.json".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    for (auto it = _entries.lower_bound(prefix);
         it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        const std::string rest = it->first.substr(prefix.size());
        std::string name = rest.substr(0, rest.find('/'));
        if (names.empty() || names.back() != name) names.push_back(std::move(name));
    }
    return names;
}

// Each stream gets its own archive handle, so streams read at once, on the main thread or a
// worker, don't move each other's position.
Result<AssetStream> ArchiveStorage::Open(std::string_view file) const {
    const auto found = _entries.find(file);
    if (found == _entries.end()) return Result<AssetStream>::Fail(Where(file) + " does not exist");
    SDL_RWops* archive = SDL_RWFromFile(_archive.c_str(), "rb");
    if (!archive)
        return Result<AssetStream>::Fail(Where(file) + ": cannot open the archive (" +
                                         SDL_GetError() + ")");
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        // No window owns the handle yet, so it is closed by hand.
        SDL_RWclose(archive);
        return Result<AssetStream>::Fail(Where(file) + ": out of memory");
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = WindowSize;
    rw->seek = WindowSeek;
    rw->read = WindowRead;
    rw->write = WindowWrite;
    rw->close = WindowClose;
    // The casts can't overflow: FromFile held both values within the file's size, itself a signed
    // 64-bit number.
    rw->hidden.unknown.data1 = new Window{archive, static_cast<Sint64>(found->second.offset),
                                          static_cast<Sint64>(found->second.size)};
    return AssetStream(rw);
}

std::string ArchiveStorage::Where(std::string_view file) const {
    return _archive.string() + ":" + std::string(file);
}

Result<size_t> WriteAssetArchive(const fs::path& folder, const fs::path& archive) {
    using R = Result<size_t>;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return R::Fail(folder.string() + ": not a folder of assets");
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // generic_string() writes '/' on every platform, as the index requires.
        names.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (error) return R::Fail(folder.string() + ": cannot list it (" + error.message() + ")");
    std::sort(names.begin(), names.end());

    std::vector<std::string> contents;
    // The magic and the count, 8 + 4 bytes. The index's full length must be known before the first
    // offset can be written.
    size_t indexBytes = 12;
    for (const std::string& name : names) {
        if (auto checked = CheckAssetName(name); !checked)
            return R::Fail(folder.string() + ": " + checked.ErrorMessage());
        // The name length is stored in 16 bits.
        if (name.size() > 0xffff) return R::Fail(folder.string() + ": '" + name + "' is too long");
        auto bytes = FolderStorage(folder).ReadAll(name);
        if (!bytes) return bytes.GetError();
        contents.push_back(std::move(bytes).Value());
        indexBytes += kEntryFixedBytes + name.size();
    }
    if (names.size() > kMaxEntries) return R::Fail(folder.string() + ": too many files");

    std::string index(kMagic.data(), kMagic.size());
    PutLe(index, names.size(), 4);
    // Files follow the index without gaps. For "a.json" of 5 bytes and "b.json" of 3, the index
    // takes 12 + 24 + 24 = 60 bytes, so they start at 60 and 65.
    uint64_t offset = indexBytes;
    for (size_t i = 0; i < names.size(); ++i) {
        PutLe(index, offset, 8);
        PutLe(index, contents[i].size(), 8);
        PutLe(index, names[i].size(), 2);
        index += names[i];
        offset += contents[i].size();
    }

    // A write that fails midway leaves an existing archive untouched.
    fs::path temp = archive;
    temp += ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(index.data(), static_cast<std::streamsize>(index.size()));
        for (const std::string& bytes : contents)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors of buffered writes, and an earlier failed write shows here
        // too. The stream closes at the end of this block, before the rename.
        if (!out.flush()) {
            fs::remove(temp, error);
            return R::Fail(archive.string() + ": cannot be written");
        }
    }
    fs::rename(temp, archive, error);
    if (error) {
        // Saved first, since the removal reuses `error`.
        const std::string why = error.message();
        fs::remove(temp, error);
        return R::Fail(archive.string() + ": cannot be written (" + why + ")");
    }
    return names.size();
}

}  // namespace engine
