#pragma once
// Reading JSON documents and naming places in them. Pure functions: safe on a worker thread.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// Parses a document; a syntax error names the file, the line and the column.
Result<nlohmann::json> ParseJson(std::string_view text, const std::string& file);
// Reads and parses a file; a missing or unreadable file is an error naming it.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);

// `parent` + "/" + key, escaped as JSON pointers escape '~' and '/'.
std::string PointerTo(const std::string& parent, std::string_view key);
std::string PointerTo(const std::string& parent, size_t index);
// "" reads as the document itself.
std::string ShowPointer(const std::string& pointer);

// What a value is, for "expected ..., got ..." messages: `string "abc"`, `number 2.5`, `array`.
std::string Describe(const nlohmann::json& value);

}  // namespace engine
