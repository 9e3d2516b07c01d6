/*
 * Spoils input for fuzzing, either as raw bytes or as a parsed JSON tree. Json parses the text,
 * swaps one value of the tree for something unexpected, writes it back out and may then spoil a
 * digit in the text; input that does not parse goes to Bytes, as does about a quarter of what
 * does. The choices are drawn through Below from one generator, so adding or reordering a draw
 * changes the results for a given seed.
 */
#include "Mutator.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace fuzz {

namespace {

using nlohmann::json;

// Every value of the document, for picking one.
void Collect(json& value, std::vector<json*>& out) {
    out.push_back(&value);
    if (value.is_structured())
        for (json& child : value) Collect(child, out);
}

}  // namespace

std::string Mutator::Bytes(std::string s) {
    static const char* const kInserts[] = {"\xff\xff\xff\x7f", "\x00", "1e999", "-", "[", "{",
                                           "\"",               "\\u0000", "\x80\x00\x00\x00"};
    const size_t changes = 1 + Below(3);
    for (size_t c = 0; c < changes; ++c) {
        switch (Below(5)) {
            case 0:  // flip a bit
                if (!s.empty()) s[Below(s.size())] ^= char(1u << Below(8));
                break;
            case 1:  // a random byte
                if (!s.empty()) s[Below(s.size())] = char(Below(256));
                break;
            case 2:  // cut short
                s.resize(Below(s.size() + 1));
                break;
            case 3: {  // insert something awkward
                const std::string what(kInserts[Below(std::size(kInserts))],
                                       Below(2) ? 1 : 4);
                s.insert(Below(s.size() + 1), what);
                break;
            }
            default: {  // a big little-endian number over four bytes (sizes in headers)
                if (s.size() < 4) break;
                // The last start is size - 4: six bytes give starts 0 to 2, so the four bytes
                // written stay inside the string.
                const size_t at = Below(s.size() - 3);
                const uint32_t v = Below(2) ? 0xFFFFFFFFu : uint32_t(1u << (16 + Below(16)));
                for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
            }
        }
    }
    return s;
}

std::string Mutator::Json(const std::string& input) {
    json doc = json::parse(input, nullptr, false);
    if (doc.is_discarded() || Below(4) == 0) return Bytes(input);
    std::vector<json*> values;
    Collect(doc, values);
    // Collect puts the root in first, so even a bare document such as 5 has a value to pick.
    // Assigning to the target destroys its children and leaves their pointers in values dangling,
    // so only one swap is made per call.
    json& target = *values[Below(values.size())];
    std::string text;
    switch (Below(8)) {
        case 0:
            target = "a string where something else was";
            break;
        case 1:
            target = json::array({1, 2});
            break;
        case 2:
            target = json::object({{"unknown", true}});
            break;
        case 3:
            target = nullptr;
            break;
        case 4:
            target = Below(2) ? 1.0e308 : -2147483649.0;
            break;
        case 5:
            target = std::string(100000 + Below(2) * 2000000, 'x');
            break;
        case 6:
            target = "@deep@";  // written out below: a tree this deep is slow to build
            break;
        default:
            target = json::array();
            for (int i = 0; i < 30000; ++i) target.push_back(i);
    }
    text = doc.dump();
    // The eight characters include the quotes, so the brackets land as a real array 3000 levels
    // deep and not as text in a string.
    if (const size_t at = text.find("\"@deep@\""); at != std::string::npos)
        text.replace(at, 8, std::string(3000, '[') + "1" + std::string(3000, ']'));
    // Numbers the library never writes: too large for a double, not finite.
    if (Below(3) == 0) {
        // The digit may sit inside a key or a string, and only that one is replaced: 42 becomes
        // 1e9992.
        const size_t at = text.find_first_of("0123456789");
        if (at != std::string::npos) text.replace(at, 1, Below(2) ? "1e999" : "-1e400");
    }
    return text;
}

}  // namespace fuzz
