// Asset files from a folder or from the packed archive: the same names give the same bytes,
// and a damaged archive is refused with what is wrong.
#include <SDL_rwops.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/serial/AssetArchive.h"
#include "engine/serial/AssetStorage.h"
#include "engine/serial/ReadingWorker.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the bytes unchanged, replacing any file already there. The stream is a temporary that
// closes at the end of its statement, so the file is complete when the function returns. Binary
// mode keeps line ends and the bytes of the .wav as given.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives text for either outcome, so that ErrorMessage is asked only of a result that failed.
std::string Message(const Result<std::shared_ptr<const AssetStorage>>& opened) {
    return opened ? std::string("(opened)") : opened.ErrorMessage();
}

// Writes a small assets folder and packs it, so that each test starts with the same four files in
// both forms.
class AssetStorageTest : public testing::Test {
protected:
    AssetStorageTest() {
        WriteFile(folder.path / "assets/scenes/Game.json", R"({"objects": []})");
        WriteFile(folder.path / "assets/materials/Wood.mat.json", "{}");
        // An empty file must read as a success with no bytes, which is different from a file that
        // is missing.
        WriteFile(folder.path / "assets/materials/Stone.mat.json", "");
        // The length 7 is given because the bytes hold a zero: without it the string would end
        // after RIFF, at 4 bytes.
        WriteFile(folder.path / "assets/audio/tick.wav", std::string("RIFF\0\xff\x01", 7));
        // The archive lies beside the assets folder, not in it, so the packer does not meet its
        // own output.
        archive = folder.path / "assets.pack";
        // The packer returns the number of files it wrote. GoogleTest's ASSERT macros cannot be
        // used in a constructor, so a failure is recorded with ADD_FAILURE and the test body still
        // runs.
        auto written = WriteAssetArchive(folder.path / "assets", archive);
        if (written) {
            EXPECT_EQ(written.Value(), 4u);
        } else {
            ADD_FAILURE() << written.ErrorMessage();
        }
    }

    enginetest::TempFolder folder;
    fs::path archive;
};

TEST_F(AssetStorageTest, FolderAndArchiveServeTheSameFiles) {
    auto fromFolder = OpenAssetStorage(folder.path / "assets");
    auto fromArchive = OpenAssetStorage(archive);
    ASSERT_TRUE(fromFolder) << Message(fromFolder);
    ASSERT_TRUE(fromArchive) << Message(fromArchive);
    // OpenAssetStorage chooses the kind of storage from what the path is. The cast shows that the
    // archive was opened as one, so the loop below does compare two different implementations.
    EXPECT_NE(dynamic_cast<const ArchiveStorage*>(fromArchive.Value().get()), nullptr);
    // The pointers are borrowed from the two results above, which own the storages and outlive the
    // loop.
    for (const auto* storage : {fromFolder.Value().get(), fromArchive.Value().get()}) {
        SCOPED_TRACE(storage->Location().string());
        // A listing gives the direct children only, folders included, by bare name and in sorted
        // order. The order is part of the check, since a folder on disk may be walked in any
        // order.
        EXPECT_EQ(storage->List(""), (std::vector<std::string>{"audio", "materials", "scenes"}));
        EXPECT_EQ(storage->List("materials"),
                  (std::vector<std::string>{"Stone.mat.json", "Wood.mat.json"}));
        EXPECT_TRUE(storage->List("nothing").empty());
        EXPECT_TRUE(storage->Contains("materials/Wood.mat.json"));
        // A folder can be listed but is not contained as a file.
        EXPECT_FALSE(storage->Contains("materials"));
        EXPECT_FALSE(storage->Contains("materials/Oak.mat.json"));
        auto game = storage->ReadAll("scenes/Game.json");
        ASSERT_TRUE(game) << game.ErrorMessage();
        EXPECT_EQ(game.Value(), R"({"objects": []})");
        auto empty = storage->ReadAll("materials/Stone.mat.json");
        ASSERT_TRUE(empty) << empty.ErrorMessage();
        EXPECT_EQ(empty.Value(), "");
        auto binary = storage->ReadAll("audio/tick.wav");
        ASSERT_TRUE(binary) << binary.ErrorMessage();
        EXPECT_EQ(binary.Value(), std::string("RIFF\0\xff\x01", 7));

        // A part of a file: a sound's samples, read when first played.
        auto part = storage->ReadPart("scenes/Game.json", 2, 7);
        ASSERT_TRUE(part) << part.ErrorMessage();
        // The file begins with a brace and a quote, so offset 2 is the first letter of the key and
        // 7 bytes cover the word exactly.
        EXPECT_EQ(part.Value(), "objects");
        // The file has 15 bytes. 10 + 6 = 16 starts inside and runs one byte over; 16 + 1 starts
        // beyond the end. Both are refused whole instead of giving a shorter part.
        for (auto [offset, bytes] : {std::pair{10, 6}, std::pair{16, 1}}) {
            auto past = storage->ReadPart("scenes/Game.json", uint64_t(offset), size_t(bytes));
            ASSERT_FALSE(past) << "past the file's end: " << offset << "+" << bytes;
            EXPECT_NE(past.ErrorMessage().find("scenes/Game.json: cannot read"), std::string::npos)
                << past.ErrorMessage();
        }

        auto missing = storage->ReadAll("materials/Oak.mat.json");
        ASSERT_FALSE(missing);
        EXPECT_NE(missing.ErrorMessage().find("materials/Oak.mat.json does not exist"),
                  std::string::npos)
            << missing.ErrorMessage();
        // The second argument is the most bytes the caller will take. The message states both the
        // file's 15 bytes and the limit of 4.
        auto tooLarge = storage->ReadAll("scenes/Game.json", 4);
        ASSERT_FALSE(tooLarge);
        EXPECT_NE(tooLarge.ErrorMessage().find("15 bytes is more than the 4"), std::string::npos)
            << tooLarge.ErrorMessage();
    }
}

// The stream covers one file's slice of the archive. Its positions count from that file's first
// byte, and neither reads nor seeks may leave the slice, because other files' bytes lie around it
// in the same archive.
TEST_F(AssetStorageTest, AnArchivedFileIsAStreamOfItsOwn) {
    auto opened = ArchiveStorage::FromFile(archive);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    auto stream = opened.Value()->Open("scenes/Game.json");
    ASSERT_TRUE(stream) << stream.ErrorMessage();
    SDL_RWops* rw = stream->RwOps();
    EXPECT_EQ(SDL_RWsize(rw), 15);
    char part[8] = {};
    EXPECT_EQ(SDL_RWread(rw, part, 1, 3), 3u);
    EXPECT_EQ(std::string(part, 3), R"({"o)");
    // Three bytes back from the end of 15 is position 12, counted within the file and not within
    // the archive.
    EXPECT_EQ(SDL_RWseek(rw, -3, RW_SEEK_END), 12);
    // Eight bytes are asked for but only three are left, so the read is short and the rest of the
    // buffer keeps its old contents; the next check therefore takes three characters only.
    EXPECT_EQ(SDL_RWread(rw, part, 1, sizeof part), 3u) << "reads stop at the file's end";
    EXPECT_EQ(std::string(part, 3), "[]}");
    EXPECT_LT(SDL_RWseek(rw, 1, RW_SEEK_END), 0) << "no seeking into the next file";
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
}

// Packs the whole shipped assets folder and compares each file's bytes read from the folder with
// those read from the archive.
TEST_F(AssetStorageTest, EveryShippedAssetReadsTheSameFromTheArchive) {
    const fs::path shipped = CRANEHOUSE_TEST_ASSETS;
    const fs::path packed = folder.path / "shipped.pack";
    auto written = WriteAssetArchive(shipped, packed);
    ASSERT_TRUE(written) << written.ErrorMessage();
    auto opened = ArchiveStorage::FromFile(packed);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    const FolderStorage original(shipped);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        // Names in storage are relative to the assets root and use forward slashes on each
        // platform, hence generic_string.
        const std::string name = entry.path().lexically_relative(shipped).generic_string();
        auto a = original.ReadAll(name);
        auto b = opened.Value()->ReadAll(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a.Value(), b.Value()) << name;
        ++files;
    }
    // The loop walks the folder, so it would not notice surplus entries in the archive. Comparing
    // the counts does.
    EXPECT_EQ(opened.Value()->FileCount(), files);
    // With an empty folder the loop would compare nothing and the test would still pass; this
    // rules that out.
    EXPECT_GT(files, 0u);
}

// Archive bytes by hand, for damage the packer never makes.
std::string Le(uint64_t v, int bytes) {
    std::string out;
    // The lowest byte goes first: Le(36, 8) is the byte 36 followed by seven zeros. With at most 8
    // bytes the largest shift is 56, which is within the width of v.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
    return out;
}
// One index entry: 8 bytes of offset, 8 of size, 2 of name length, then the name without a
// terminator. That is 18 bytes plus the name. The offset counts from the start of the archive.
std::string Entry(uint64_t offset, uint64_t size, const std::string& name) {
    return Le(offset, 8) + Le(size, 8) + Le(name.size(), 2) + name;
}

TEST_F(AssetStorageTest, ADamagedArchiveIsRefusedSayingWhy) {
    // The head is these 8 bytes and a 4-byte count. With one 6-byte name the data starts at 12 +
    // 18 + 6 = 36, with two at 12 + 2 * 24 = 60, which are the offsets used below. In the huge
    // size case 36 + ~0ull wraps round to 35, so a check that simply added offset and size would
    // let it pass.
    const std::string magic = "CHPACK01";
    // A 12-byte head and one entry of 18 + 6 bytes: the data starts at 36.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"not an archive", "{\"objects\": []}", "not an asset archive"},
        {"empty", "", "not an asset archive"},
        {"cut in the index", magic + Le(1, 4) + Le(36, 8), "index entry 0 is cut short"},
        {"past the end", magic + Le(1, 4) + Entry(36, 10, "a.json") + "{}",
         "lies past the archive's end"},
        {"huge size", magic + Le(1, 4) + Entry(36, ~0ull, "a.json") + "{}",
         "lies past the archive's end"},
        {"over the index", magic + Le(1, 4) + Entry(0, 2, "a.json") + "{}",
         "overlaps the archive's index"},
        {"escaping name", magic + Le(1, 4) + Entry(36, 2, "../a.j") + "{}", "'..'"},
        {"absolute name", magic + Le(1, 4) + Entry(36, 2, "/a.jsn") + "{}", "relative"},
        {"twice", magic + Le(2, 4) + Entry(60, 1, "a.json") + Entry(60, 1, "a.json") + "x",
         "twice"},
        {"too many", magic + Le(0xffffffffu, 4), "more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One path serves all the cases; WriteFile replaces the previous contents.
        const fs::path file = folder.path / "bad.pack";
        WriteFile(file, c.bytes);
        auto opened = OpenAssetStorage(file);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.ErrorMessage().find(c.says), std::string::npos) << opened.ErrorMessage();
        // Whatever the damage, the message must also name the archive.
        EXPECT_NE(opened.ErrorMessage().find("bad.pack"), std::string::npos)
            << opened.ErrorMessage();
    }
    auto absent = OpenAssetStorage(folder.path / "absent.pack");
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.ErrorMessage().find("absent.pack: there is no such folder or archive file"),
              std::string::npos)
        << absent.ErrorMessage();
}

}  // namespace
}  // namespace engine

namespace {
// A read that fails on a worker leaves its error text in SDL's per-thread state; the sanitized
// build's leak check fails this test if the worker's end does not free it.
TEST(ReadingWorker, AFailedReadLeavesNoThreadStateBehind) {
    // Starts as true, so the check at the end passes only if the worker really ran and its open
    // failed.
    bool opened = true;
    // The worker writes to a local variable through a reference, so the variable has to outlive
    // it.
    engine::WorkerThread worker = engine::StartReadingWorker([&opened] {
        SDL_RWops* rw = SDL_RWFromFile("/no/such/folder/file.json", "rb");
        opened = rw != nullptr;
        if (rw) SDL_RWclose(rw);
    });
    // Waiting comes before the check: until the worker has finished, reading opened would race
    // with its write.
    worker.Wait();
    EXPECT_FALSE(opened);
}
}  // namespace
