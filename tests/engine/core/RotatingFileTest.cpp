/*
 * Tests a log file that is kept under a size limit by moving it aside to one previous file and
 * starting afresh. The tests write numbered lines through RotatingFile or PlatformLog, then read
 * the files back from disk and compare sizes and content. Each test works in its own temporary
 * folder. They also cover a move that fails, where writing must go on in the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "engine/core/RotatingFile.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Gives an empty string when the file cannot be opened.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline that ends the text adds no empty entry, so the count equals the number of lines
// written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lines "line 0".."line N-1" through a small limit: the two files together end with the newest
// lines, whole and in order, and neither passes the limit.
TEST(RotatingFile, PastTheLimitItStartsAfreshKeepingOnePreviousFileAndLosingNoRecentLine) {
    const struct {
        const char* name;
        uint64_t limit;
        int lines;
        size_t before;  // bytes already in the file at open
    } cases[] = {
        {"under the limit: one file", 1000, 20, 0},
        {"one rotation", 200, 20, 0},
        {"many rotations", 64, 200, 0},
        {"an old file over the limit rotates at the first line", 64, 3, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        const auto file = folder.path / "logs" / "game.log";
        const auto previous = RotatingFile::PreviousOf(file);
        EXPECT_EQ(previous, folder.path / "logs" / "game.log.1");
        if (c.before) {
            std::filesystem::create_directories(file.parent_path());
            // One long line of exactly c.before bytes, newline included. The temporary stream
            // closes at the end of the statement, so the bytes are on disk before Open looks at
            // the file.
            std::ofstream(file) << std::string(c.before - 1, 'o') << '\n';
        }
        RotatingFile out(c.limit);
        ASSERT_TRUE(out.Open(file)) << "the folder is made";
        std::vector<std::string> written;
        for (int k = 0; k < c.lines; ++k) {
            written.push_back("line " + std::to_string(k));
            ASSERT_TRUE(out.Append(written.back() + "\n"));
        }
        EXPECT_EQ(out.TakeProblem(), "");
        const std::string current = Read(file);
        const std::string old = std::filesystem::exists(previous) ? Read(previous) : "";
        EXPECT_LE(current.size(), c.limit);
        // A file that was already too large is moved aside whole, so the previous file may exceed
        // the limit in that case.
        if (c.before == 0) {
            EXPECT_LE(old.size(), c.limit);
        }
        // The previous file holds the earlier lines, so it goes first to restore the order of
        // writing.
        std::vector<std::string> kept = Lines(old + current);
        // Drops the filler line. It is still there because the three new lines take only 21 of the
        // 64 bytes, so no second rotation replaces the previous file.
        if (c.before) kept.erase(kept.begin());
        // Stops the test here if there are too many lines, since the subtraction below would
        // otherwise step in front of the start of written.
        ASSERT_LE(kept.size(), written.size());
        EXPECT_FALSE(kept.empty());
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.end() - kept.size()))
            << "the kept lines are the newest, whole and in order";
        if (c.limit >= 1000) {
            EXPECT_FALSE(std::filesystem::exists(previous));
        }
        if (c.before) {
            EXPECT_EQ(Read(previous).size(), c.before) << "the old file is kept";
        } else if (c.lines * 8 > static_cast<int>(c.limit)) {
            EXPECT_GE((old + current).size(), c.limit / 2) << "at least half a limit is kept";
        }
    }
}

TEST(RotatingFile, ARotationThatCannotBeMadeKeepsWritingAndSaysSoOnce) {
    enginetest::TempFolder folder;
    const auto file = folder.path / "game.log";
    // A folder with something in it cannot be replaced by a file.
    std::filesystem::create_directories(RotatingFile::PreviousOf(file) / "in-the-way");
    RotatingFile out(32);
    ASSERT_TRUE(out.Open(file));
    std::vector<std::string> problems;
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(out.Append("0123456789\n")) << "the text still reaches the file";
        if (std::string p = out.TakeProblem(); !p.empty()) problems.push_back(p);
    }
    // All twelve lines of 11 bytes, 132 in total, stay in one file: a failed rotation loses
    // nothing.
    EXPECT_EQ(Read(file).size(), 12u * 11u);
    // Tried again only after another limit's worth, not for every line.
    ASSERT_GE(problems.size(), 1u);
    // The 132 bytes hold four whole limits of 32, so at most four attempts can have failed.
    EXPECT_LE(problems.size(), 4u);
    EXPECT_NE(problems[0].find("cannot move " + file.string() + " to "), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("it goes on growing"), std::string::npos);

    RotatingFile closed(32);
    // Appending before any file is open fails and reports it through the result.
    EXPECT_FALSE(closed.Append("x"));
    EXPECT_FALSE(closed.Open(folder.path / "game.log.1"))
        << "a folder cannot be opened for appending";
}

TEST(RotatingFile, TheLogFileIsKeptUnderItsLimitAcrossARestart) {
    enginetest::TempFolder folder;
    const auto file = folder.path / "game.log";
    for (int run = 0; run < 2; ++run) {
        // The log is destroyed at the end of each pass, so the second one opens a file that
        // already has content, as after a restart. Each pass writes well over 400 bytes and so
        // must rotate by itself.
        PlatformLog log;
        log.SetStderrLevel(LogType::Exception);
        log.SetFileLimit(400);
        ASSERT_TRUE(log.OpenFile(file));
        for (int k = 0; k < 50; ++k)
            log.Info("run " + std::to_string(run) + " message " + std::to_string(k));
    }
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    EXPECT_LE(std::filesystem::file_size(RotatingFile::PreviousOf(file)), 400u);
    EXPECT_NE(Read(file).find("[info] run 1 message 49\n"), std::string::npos);
}

}  // namespace
