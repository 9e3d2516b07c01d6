/*
 * Parses JSON through nlohmann's event interface, so limits are checked while the tree grows
 * rather than after it is built. ReadJsonFile loads the bytes and passes them to ParseJson, which
 * checks the total size and then runs a LimitedBuilder over the text. The builder returns false at
 * the first limit crossed or syntax fault, which ends the parse, and keeps the reason for
 * ParseJson to turn into a message. The pointer functions name places in the tree.
 */
#include "engine/serial/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

std::string LineAndColumn(std::string_view text, size_t byte) {
    const size_t at = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document while holding it to the limits, and remembers where a limit was crossed
// (as a JSON pointer) or where the text stopped making sense (as a byte offset).
class LimitedBuilder {
public:
    // Values are written straight into `root`, which must outlive the builder and may be left half
    // filled when the parse stops early.
    explicit LimitedBuilder(json& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) {
        if (v.size() > kJsonLimits.stringBytes)
            return Refuse("a string of " + std::to_string(v.size()) + " bytes is longer than " +
                          std::to_string(kJsonLimits.stringBytes));
        return Add(std::move(v));
    }
    bool binary(json::binary_t&) { return Refuse("binary values are not JSON text"); }
    // The size argument is ignored, since text does not announce how many members follow; Place
    // counts them as they arrive.
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& k) {
        if (k.size() > kJsonLimits.stringBytes)
            return Refuse("a key of " + std::to_string(k.size()) + " bytes is longer than " +
                          std::to_string(kJsonLimits.stringBytes));
        // The key waits here until its value arrives and Place uses it; Open has already made the
        // entry for this object.
        _keys.back() = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t byte, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // The library stands after the character it could not take, or after a number too
        // large: point at that character, or at the number's start.
        const size_t back = e.id == 406 ? token.size() : 1;
        _errorByte = byte > back ? byte - back : 0;
        _libraryMessage = e.what();
        return false;
    }

    const std::string& Refused() const { return _refused; }
    std::optional<size_t> ErrorByte() const { return _errorByte; }
    const std::string& LibraryMessage() const { return _libraryMessage; }

private:
    // Where the next value goes, as a pointer, for a message.
    std::string Here() const {
        // Walks the open containers from the outside in. In the innermost array the next value's
        // index is its size; in an outer one it is the size less one. With [[1, 2 read so far, the
        // next value is at /0/2.
        std::string pointer;
        for (size_t i = 0; i < _open.size(); ++i) {
            // An outer array already holds the open value as its last element.
            const size_t inner = i + 1 == _open.size() ? 0 : 1;
            pointer = _open[i]->is_array() ? PointerTo(pointer, _open[i]->size() - inner)
                                           : PointerTo(pointer, _keys[i]);
        }
        return ShowPointer(pointer);
    }
    bool Refuse(std::string why) {
        _refused = Here() + ": " + why;
        return false;
    }
    // Stores a value where the parse now stands and returns its address in the tree, or null once
    // a limit is crossed. With nothing open, the value is the document itself.
    json* Place(json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& container = *_open.back();
        // Checked before the insert: 10000 values fit and the next one is refused.
        if (container.size() >= kJsonLimits.arrayElements) {
            Refuse(std::string(container.is_array() ? "an array" : "an object") +
                   " holds more than " + std::to_string(kJsonLimits.arrayElements) + " values");
            return nullptr;
        }
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        // A repeated key finds the slot it already has, so the later value replaces the earlier.
        json& slot = container[_keys.back()];
        slot = std::move(value);
        return &slot;
    }
    bool Add(json&& value) { return Place(std::move(value)) != nullptr; }
    bool Open(json&& empty) {
        // The root container counts as one level, so 1024 may be open at once and the next is
        // refused.
        if (_open.size() >= kJsonLimits.depth)
            return Refuse("nested deeper than " + std::to_string(kJsonLimits.depth) + " levels");
        json* placed = Place(std::move(empty));
        if (!placed) return false;
        // This pointer stays valid while the container is open: its parent receives no further
        // value until Close, so the parent's storage does not move.
        _open.push_back(placed);
        // Arrays get an entry too, left empty, so that _keys[i] and _open[i] belong to the same
        // container.
        _keys.emplace_back();
        return true;
    }
    // Both stacks shrink together; the next value then goes to the parent.
    bool Close() {
        _open.pop_back();
        _keys.pop_back();
        return true;
    }

    json& _root;
    std::vector<json*> _open;        // the arrays and objects being filled, outermost first
    std::vector<std::string> _keys;  // per open object, the key of the value being read
    std::string _refused;
    std::optional<size_t> _errorByte;
    std::string _libraryMessage;
};

}  // namespace

Result<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
    using Out = Result<nlohmann::json>;
    if (text.size() > kJsonLimits.fileBytes)
        return Out::Fail(file + ": " + std::to_string(text.size()) +
                         " bytes is larger than a JSON file may be (" +
                         std::to_string(kJsonLimits.fileBytes) + ")");
    json root;
    LimitedBuilder builder(root);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The library reports through parse_error; anything else (memory) is still this file's.
        return Out::Fail(file + ": cannot be read: " + e.what());
    }
    if (ok) return root;
    // A refusal stops the parser without a call to parse_error, so it has to be looked for before
    // the syntax error is reported.
    if (!builder.Refused().empty()) return Out::Fail(file + ": " + builder.Refused());
    // The library counts bytes; people count lines.
    const size_t byte = builder.ErrorByte().value_or(0);
    // An overflow message such as "[json.exception.out_of_range.406] number overflow parsing
    // '1e999'" has no ": ", so only its bracketed tag is cut.
    std::string what = builder.LibraryMessage();
    // Drop the library's own "[json.exception.parse_error.101] parse error at line 1, ...:"
    // prefix: the position is given in lines.
    if (const size_t colon = what.find(": "); colon != std::string::npos)
        what = what.substr(colon + 2);
    else if (const size_t bracket = what.find("] "); bracket != std::string::npos)
        what = what.substr(bracket + 2);
    return Out::Fail(file + ": syntax error at " + LineAndColumn(text, byte) +
                     ": " + what);
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are, so byte offsets match the file. An empty file
    // opens normally and is then reported by ParseJson as a syntax error.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Result<nlohmann::json>::Fail(file.string() + ": cannot be read (" +
                                            std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Result<nlohmann::json>::Fail(file.string() + ": read failed");
    return ParseJson(text.str(), file.string());
}

// Escapes in one pass, so the '~' of an escape just written is not escaped again: "/nodes" with
// key "a/b~c" gives "/nodes/a~1b~0c".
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
            // The limit includes the dots: 41 bytes become the first 37 and "...", 40 in all.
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
