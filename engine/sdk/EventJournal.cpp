/*
 * Records SDK events as JSON, one object per line, in a file and in the world's log. Write checks
 * and assembles an event, AppendLine opens the file on first use and appends, and Write then logs
 * the same line. A file that cannot be opened or written is given up for good, while events still
 * reach the log.
 */
#include "engine/sdk/EventJournal.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/ShortestFloat.h"

namespace engine {

namespace {

// The first field that JSON cannot carry faithfully, as "parameters.x", or nothing.
std::optional<std::string> FindBadField(const nlohmann::ordered_json& value,
                                        const std::string& where) {
    // JSON has no NaN or infinity, and the library would write null in their place.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return fmt::format("{} is not a finite number", where);
    if (!value.is_object()) return std::nullopt;
    for (const auto& [key, field] : value.items()) {
        if (key.empty()) return fmt::format("{} has a field with an empty name", where);
        // The path grows with the depth: field x inside "parameters" is reported as
        // "parameters.x".
        if (auto bad = FindBadField(field, where.empty() ? key : where + "." + key)) return bad;
    }
    return std::nullopt;
}

}  // namespace

EventJournal::EventJournal(World& world) : _world(world) {}

nlohmann::ordered_json EventJournal::Number(float value) {
    // Passed through unchanged so that Write can find the field and drop the event with a warning
    // that names it.
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Widening 0.1f directly gives 0.10000000149011612; going through its shortest text gives the
    // double 0.1, which prints as 0.1.
    return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

void EventJournal::Write(std::string_view sdk, std::string_view kind, std::string_view name,
                         nlohmann::ordered_json extra) {
    PlatformLog& log = _world.Log();
    if (name.empty()) {
        log.Warning(fmt::format("{}: a {} event with an empty name was dropped", sdk, kind));
        return;
    }
    nlohmann::ordered_json event = {
        {"time", _world.GetTime().UnscaledNow()}, {"sdk", sdk}, {"kind", kind}, {"name", name}};
    if (auto bad = FindBadField(extra, "")) {
        // Names are outside input; a dump would throw on invalid UTF-8, so quote them safely.
        log.Warning(fmt::format(
            "{}: {} event {} was dropped: {}", sdk, kind,
            event["name"].dump(-1, ' ', true, nlohmann::json::error_handler_t::replace), *bad));
        return;
    }
    // The ordered object keeps insertion order, so extras follow the four standard fields. An
    // extra named like one of those replaces its value.
    for (auto& [key, field] : extra.items()) event[key] = std::move(field);

    std::string line;
    try {
        // dump throws on invalid UTF-8. The fallback below keeps the event with the bad bytes
        // replaced, rather than losing it.
        line = event.dump();
    } catch (const nlohmann::json::type_error&) {
        line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        log.Warning(
            fmt::format("{}: {} event has text that is not valid UTF-8; the bad bytes "
                        "were replaced: {}",
                        sdk, kind, line));
    }
    AppendLine(line);
    log.Info(fmt::format("sdk event {}", line));
}

void EventJournal::AppendLine(const std::string& line) {
    // Opening waits for the first event, so the data folder can be set until then.
    if (!_openTried) Open();
    if (!_file.IsOpen()) return;
    // A failed append ends the use of the file, whereas a problem reported after a successful one
    // is just logged and the file stays open.
    if (Result<void> written = _file.Append(line + '\n'); !written)
        GiveUpFile(written.ErrorMessage());
    else if (const std::string problem = _file.TakeProblem(); !problem.empty())
        _world.Log().Warning("sdk events: " + problem);
}

void EventJournal::Open() {
    // Set before anything can fail, so a failed open is neither retried nor warned about again
    // with each event.
    _openTried = true;
    const std::filesystem::path& dataDir = _world.DataDir();
    if (dataDir.empty()) {
        GiveUpFile("no data folder is set");
        return;
    }
    const std::filesystem::path path = dataDir / kRelativePath;
    if (Result<void> opened = _file.Open(path); !opened) {
        GiveUpFile(opened.ErrorMessage());
        return;
    }
    // Set once the file is open, and cleared by GiveUpFile, so a path here means a file in use.
    _path = path;
}

void EventJournal::GiveUpFile(const std::string& why) {
    _file.Close();
    _path.clear();
    _world.Log().Warning(fmt::format("sdk events: {}; events go to the log only", why));
}

}  // namespace engine
