#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder per test, removed afterwards; ctest runs tests in parallel.
class PrefsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    std::filesystem::path Folder() const { return _folder; }
    std::filesystem::path StoreFile() const { return _folder / "prefs.db"; }

    static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs SQL on a file directly, the way a foreign program or a damaged disk would change it.
    static void ExecSql(const std::filesystem::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(code, SQLITE_OK) << message;
    }
    // Files in the folder whose name contains `part`.
    int CountFiles(const std::string& part) const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(_folder))
            count += entry.path().filename().string().find(part) != std::string::npos;
        return count;
    }

private:
    std::filesystem::path _folder;
};
