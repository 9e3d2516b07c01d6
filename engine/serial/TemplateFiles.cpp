/*
 * Reads template files ahead of building by following their includes. CollectIncludes gathers
 * names from a JSON value onto a work list; ParsePending takes names off it, parses each file and
 * adds the names found there, until the list is empty. Results, failed ones too, end up in the
 * caller's map.
 */
#include "engine/serial/TemplateFiles.h"

#include <vector>

#include "engine/serial/AssetName.h"
#include "engine/serial/JsonText.h"

namespace engine {

using nlohmann::json;

namespace {

// Template names a file includes, wherever "template" keys stand.
// Only a guess ahead of building: too deep a file is refused there, with its place.
void CollectIncludes(const json& value, std::vector<std::string>& out, int depth = 0) {
    if (depth > 1024) return;
    if (value.is_object()) {
        if (auto it = value.find("template"); it != value.end() && it->is_string())
            out.push_back(it->get<std::string>());
        for (const auto& [key, child] : value.items()) CollectIncludes(child, out, depth + 1);
    } else if (value.is_array()) {
        for (const json& child : value) CollectIncludes(child, out, depth + 1);
    }
}

void ParsePending(const AssetStorage& storage, std::vector<std::string> pending,
                  const TemplateNames& known, ParsedTemplates& into) {
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        // Skipping names already in the map also ends cycles: if A includes B and B includes A,
        // the second A is dropped here.
        if (!CheckAssetName(name) || known.count(name) || into.count(name)) continue;
        const std::string file = name + ".json";
        if (!storage.Contains(file)) continue;
        auto parsed = ReadJsonFile(storage, file);
        if (parsed) CollectIncludes(parsed.Value(), pending);
        // A failed parse is stored as well, so its error is kept and the file is not read again.
        // The move must follow CollectIncludes, which still reads the value.
        into.emplace(name, std::move(parsed));
    }
}

}  // namespace

Result<json> ReadJsonFile(const AssetStorage& storage, const std::string& file) {
    auto text = storage.ReadAll(file);
    if (!text) return text.GetError();
    return ParseJson(text.Value(), storage.Where(file));
}

void ParseIncludedTemplates(const AssetStorage& storage, const json& document,
                            const TemplateNames& known, ParsedTemplates& into) {
    std::vector<std::string> pending;
    CollectIncludes(document, pending);
    ParsePending(storage, std::move(pending), known, into);
}

void ParseTemplate(const AssetStorage& storage, const std::string& name, const TemplateNames& known,
                   ParsedTemplates& into) {
    ParsePending(storage, {name}, known, into);
}

}  // namespace engine
