/*
 * Reads the protected store's settings from JSON and refuses them unless each field passes its
 * check. LoadFor finds the text, through the asset database when the world has one and otherwise
 * through the assets folder and Load, and both routes end in Parse. Parse fills a local settings
 * object field by field and returns at the first problem, so a caller gets either complete
 * settings or one message that starts with the text's origin.
 */
#include "framework/data/ProtectedPrefsSettings.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/JsonConverter.h"
#include "engine/serial/AssetDatabase.h"

namespace dravent {
namespace {

// Compares against ASCII ranges, so the locale has no influence and a byte of a multi-byte UTF-8
// character is refused. Empty text passes here; CheckSecret's length test is what stops it.
bool IsLettersAndDigits(const std::string& text) {
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// What is wrong with a secret text, or nothing.
std::optional<std::string> CheckSecret(const nlohmann::json& value, size_t length) {
    if (!value.is_string()) return std::string("must be a text, but is ") + value.type_name();
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != length || !IsLettersAndDigits(text))
        return "must be " + std::to_string(length) + " letters and digits, but is \"" + text + "\"";
    return std::nullopt;
}

// The parser has already checked the UTF-8, so a four-byte sequence is a code point above
// U+FFFF.
bool IsOneCodePointOutsideTheBmp(const std::string& text) {
    // A lead byte of the form 11110xxx starts a four-byte sequence. U+1F600 is F0 9F 98 80, and F0
    // & F8 gives F0, so it passes; "abcd" is also four bytes, but 61 & F8 gives 60.
    return text.size() == 4 && (static_cast<unsigned char>(text[0]) & 0xF8) == 0xF0;
}

}  // namespace

engine::Result<ProtectedPrefsSettings> ProtectedPrefsSettings::Parse(std::string_view text,
                                                                     const std::string& where) {
    const auto fail = [&](const std::string& problem) {
        return engine::Result<ProtectedPrefsSettings>::Fail(where + ": " + problem);
    };
    engine::Result<nlohmann::json> parsed = engine::JsonConverter::Parse(text);
    if (!parsed) return fail(parsed.ErrorMessage());
    const nlohmann::json& json = parsed.Value();
    if (!json.is_object())
        return fail(std::string("must be a JSON object, but is ") + json.type_name());
    // Presence is tested first because operator[] on a const nlohmann object must not be given a
    // missing key.
    for (const char* field : {"privateKey", "tableKeys", "separator", "floatScale"})
        if (!json.contains(field))
            return fail(std::string("the field \"") + field + "\" is missing");

    ProtectedPrefsSettings settings;
    if (auto problem = CheckSecret(json["privateKey"], kPrivateKeyLength))
        return fail("\"privateKey\" " + *problem);
    settings.privateKey = json["privateKey"].get<std::string>();

    const nlohmann::json& keys = json["tableKeys"];
    // size() also counts an object's members, so without is_array() an object with ten members
    // would get past this test.
    if (!keys.is_array() || keys.size() != kTableKeyCount)
        return fail("\"tableKeys\" must be a list of " + std::to_string(kTableKeyCount) +
                    " texts, but is " +
                    (keys.is_array() ? "a list of " + std::to_string(keys.size())
                                     : std::string(keys.type_name())));
    for (size_t i = 0; i < kTableKeyCount; ++i) {
        if (auto problem = CheckSecret(keys[i], kTableKeyLength))
            return fail("\"tableKeys\"[" + std::to_string(i) + "] " + *problem);
        settings.keys[i] = keys[i].get<std::string>();
    }

    const nlohmann::json& separator = json["separator"];
    if (!separator.is_string() || !IsOneCodePointOutsideTheBmp(separator.get<std::string>()))
        return fail(
            "\"separator\" must be one character outside the Basic Multilingual Plane (U+10000 "
            "or above), but is " +
            separator.dump());
    settings.separator = separator.get<std::string>();

    const nlohmann::json& scale = json["floatScale"];
    // get<double>() throws on a value that is not a number, so such a value becomes 0 here and is
    // refused by the next test.
    const double value = scale.is_number() ? scale.get<double>() : 0;
    if (!scale.is_number() || !std::isfinite(value) || value <= 0 || value > FLT_MAX)
        return fail("\"floatScale\" must be a positive number that fits a float, but is " +
                    scale.dump());
    // The value is at most FLT_MAX here, which keeps the narrowing within float's range; 1e39 has
    // already been refused.
    settings.floatScale = static_cast<float>(value);
    return settings;
}

engine::Result<ProtectedPrefsSettings> ProtectedPrefsSettings::Load(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return engine::Result<ProtectedPrefsSettings>::Fail(
            "Cannot open the protected preferences settings " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

engine::Result<ProtectedPrefsSettings> ProtectedPrefsSettings::LoadFor(engine::World& world) {
    std::filesystem::path assets;
    // A database, once found, decides the outcome: if its read fails, the application's folder is
    // not tried.
    if (const auto* database = world.FindModule<engine::AssetDatabase>()) {
        auto text = database->Storage().ReadAll(kAssetPath);
        if (!text)
            return engine::Result<ProtectedPrefsSettings>::Fail(
                "Cannot open the protected preferences settings " + text.ErrorMessage());
        return Parse(text.Value(), database->Storage().Where(kAssetPath));
    }
    if (const auto* app = world.FindModule<engine::Application>())
        assets = app->Options().assetsDir;
    if (assets.empty())
        return engine::Result<ProtectedPrefsSettings>::Fail(
            "No assets folder is known, so the protected preferences settings " +
            std::string(kAssetPath) + " cannot be read");
    return Load(assets / kAssetPath);
}

}  // namespace dravent
