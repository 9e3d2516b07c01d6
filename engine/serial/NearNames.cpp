/*
 * Builds the hints that end error messages about unknown names, and readable labels for C++ types.
 * NearNames ranks candidates by edit distance and offers the closest; with none close enough it
 * lists the known names if they are few. Its results begin with a space, or are empty, so they can
 * be appended as they are.
 */
#include "engine/serial/NearNames.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
// Keeps one row of the table: row[j] is the distance from the first i characters of `a` to the
// first j of `b`, and `diagonal` saves the value just overwritten. Case is ignored, so "Size" and
// "size" are 0 apart.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// `last` goes before the final name only: "a, b or c".
std::string Joined(const std::vector<std::string_view>& names, std::string_view last) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? last : std::string_view(", ");
        out += names[i];
    }
    return out;
}
}  // namespace

std::string NearNames(std::string_view wanted, const std::vector<std::string_view>& candidates) {
    // The distance costs length times length: a name this long is no typo of a short one.
    if (wanted.size() > kNearNamesLongest) return {};
    // Short names allow 2 edits; one of 12 characters allows 4.
    const size_t limit = std::max<size_t>(2, wanted.size() / 3);
    std::vector<std::pair<size_t, std::string_view>> near;
    for (std::string_view c : candidates) {
        if (c.empty() || c.size() > kNearNamesLongest) continue;
        const size_t d = EditDistance(wanted, c);
        if (d <= limit) near.emplace_back(d, c);
    }
    // A stable sort leaves equally near names in the candidates' order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!near.empty()) {
        std::vector<std::string_view> names;
        for (size_t i = 0; i < near.size() && i < 3; ++i) names.push_back(near[i].second);
        return " (did you mean " + Joined(names, " or ") + "?)";
    }
    std::vector<std::string_view> known;
    for (std::string_view c : candidates)
        if (!c.empty()) known.push_back(c);
    if (known.empty() || known.size() > 16) return {};
    return " (known: " + Joined(known, ", ") + ")";
}

std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free. If demangling fails, the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (size_t at; (at = name.find("engine::")) != std::string::npos;) name.erase(at, 8);
    return name;
}

}  // namespace engine
