#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Result.h"
#include "engine/serial/AssetStorage.h"

namespace engine {

// Template files parsed ahead of building, by template name ("templates/Block"). Only file
// reading and parsing: safe on a worker thread that touches nothing else.
using ParsedTemplates = std::map<std::string, Result<nlohmann::json>, std::less<>>;
using TemplateNames = std::set<std::string, std::less<>>;

Result<nlohmann::json> ReadJsonFile(const AssetStorage& storage, const std::string& file);

// Parses the templates `document` includes, and those they include, that are neither `known`
// nor in `into` yet. A name that is no file is left out: building reports it, with its place.
void ParseIncludedTemplates(const AssetStorage& storage, const nlohmann::json& document,
                            const TemplateNames& known, ParsedTemplates& into);

// The template `name` and what it includes, as above; nothing when it is known or no file.
void ParseTemplate(const AssetStorage& storage, const std::string& name, const TemplateNames& known,
                   ParsedTemplates& into);

}  // namespace engine
