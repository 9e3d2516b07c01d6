#include "engine/serial/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

Result<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes; people count lines.
        const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drop the library's own "[json.exception.parse_error.101] parse error at line 1, ...:"
        // prefix: the position is given above in lines.
        if (const size_t colon = what.find(": "); colon != std::string::npos)
            what = what.substr(colon + 2);
        return Result<nlohmann::json>::Fail(file + ": syntax error at line " +
                                            std::to_string(line) + ", column " +
                                            std::to_string(column) + ": " + what);
    }
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Result<nlohmann::json>::Fail(file.string() + ": cannot be read (" +
                                            std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Result<nlohmann::json>::Fail(file.string() + ": read failed");
    return ParseJson(text.str(), file.string());
}

std::string PointerTo(const std::string& parent, std::string_view key) {
    std::string out = parent + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string PointerTo(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

std::string ShowPointer(const std::string& pointer) {
    return pointer.empty() ? "/" : pointer;
}

std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string s = value.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "string \"" + s + "\"";
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number " + value.dump();
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "binary data";
    }
}

}  // namespace engine
