#pragma once
// Reading JSON documents and naming places in them. Pure functions: safe on a worker thread.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// What a document may hold. Far beyond any shipped file; a file past them is refused before it
// costs seconds or gigabytes further on.
struct JsonLimits {
    size_t fileBytes = 8u << 20;
    size_t depth = 1024;  // room for the tree's own limit of 256 nested children
    size_t stringBytes = 64u << 10;
    size_t arrayElements = 10000;  // also the keys of one object
};
inline constexpr JsonLimits kJsonLimits{};

// Parses a document; a syntax error (a number too large included) names the file, the line and
// the column; a limit crossed names the file and the JSON pointer.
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
