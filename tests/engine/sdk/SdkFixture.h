#pragma once
// A world with the SDK module, a fresh data folder per test and a record of the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sdk/Sdks.h"
#include "support/WorldFixture.h"

class SdkFixture : public enginetest::WorldFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sdk-test-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        world.SetDataDir(folder);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) { messages.push_back(m); });
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    engine::Sdks& Module() { return world.Module<engine::Sdks>(); }
    std::filesystem::path JournalFile() const { return folder / "analytics" / "events.jsonl"; }

    std::vector<std::string> JournalLines() const {
        std::ifstream in(JournalFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Messages of this type whose text contains every one of `parts`.
    size_t CountLog(engine::LogType type, const std::vector<std::string>& parts) const {
        size_t count = 0;
        for (const auto& m : messages) {
            bool all = m.type == type;
            for (const auto& part : parts) all = all && m.text.find(part) != std::string::npos;
            count += all;
        }
        return count;
    }

    std::filesystem::path folder;
    std::vector<engine::LogMessage> messages;
};
