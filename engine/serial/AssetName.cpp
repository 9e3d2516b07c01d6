/*
 * Checks an asset name by its text alone, in the order size, characters, leading '/', segments,
 * and the first rule broken gives the message.
 */
#include "engine/serial/AssetName.h"

namespace engine {

Result<std::string> CheckAssetName(std::string_view name) {
    const std::string quoted = "asset name '" + std::string(name) + "'";
    if (name.empty()) return Result<std::string>::Fail("an asset name is empty");
    if (name.size() > 512) return Result<std::string>::Fail(quoted + " is too long");
    for (char c : name) {
        // As unsigned char a UTF-8 byte such as 0xC3 is 195 and passes; where char is signed it
        // would be negative, so below 0x20, and refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':')
            return Result<std::string>::Fail(
                quoted + " holds a control character, '\\' or ':'; use '/' between folders");
    }
    if (name.front() == '/')
        return Result<std::string>::Fail(quoted + " must be relative to the assets folder");
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: "a/" comes round again with start
    // 2, equal to its size, and gives an empty segment.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return Result<std::string>::Fail(quoted +
                                             " has an empty, '.' or '..' part; it must name a "
                                             "file inside the assets folder");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::string(name);
}

}  // namespace engine
