/*
 * Gives a maker its parameters and holds back the first fault until Finish throws it. Each read
 * also records the name asked for, which is how Finish knows the keys nobody wanted.
 */
#include "engine/serial/MakeParams.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/serial/FieldReader.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/NearNames.h"

namespace engine {

// Keeps references, so `recipe` and `reader` must outlive this object.
MakeParams::MakeParams(const nlohmann::json& recipe, std::string pointer, const FieldReader& reader)
    : _recipe(recipe), _pointer(std::move(pointer)), _reader(reader) {
    _kind = recipe.at("make").get<std::string>();
}

// Does not count as asking: a key only tested here is still refused by Finish.
bool MakeParams::Has(std::string_view name) const {
    return _recipe.contains(name);
}

bool MakeParams::ReadField(std::string_view name, FieldRef field) {
    // Recorded even when absent, so Finish can suggest it: a file's "sise" brings up "size".
    _asked.emplace_back(name);
    auto it = _recipe.find(name);
    if (it == _recipe.end() || _error) return false;
    try {
        _reader.Read(*it, field, PointerTo(_pointer, name));
        return true;
    } catch (SerialError& e) {
        _error = std::move(e);
        return false;
    }
}

void MakeParams::Fail(std::string_view name, std::string message) {
    // Later complaints are dropped; the first one stands.
    if (_error) return;
    _error = SerialError(name.empty() ? _pointer : PointerTo(_pointer, name), std::move(message));
}

void MakeParams::Finish() const {
    if (_error) throw *_error;
    std::vector<std::string_view> asked(_asked.begin(), _asked.end());
    for (const auto& [key, value] : _recipe.items()) {
        if (key == "make" || std::find(asked.begin(), asked.end(), key) != asked.end()) continue;
        throw SerialError(PointerTo(_pointer, key), "'" + _kind + "' takes no parameter '" + key +
                                                        "'" + NearNames(key, asked));
    }
}

}  // namespace engine
