/*
 * Writes events to a file as JSON, one object per line, each beginning with the frame number and
 * the event name, followed by the given fields. Open has to succeed before Write does anything;
 * until then events are dropped without a message. Both reach the World, one for its log and the
 * other for the frame count.
 */
#include "engine/core/Trace.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/World.h"

namespace engine {

namespace {

void AppendJsonQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonQuoted(out, text);
    return out;
}

Trace::~Trace() {
    if (_file) std::fclose(_file);
}

bool Trace::Open(const std::filesystem::path& file) {
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened) {
        GetWorld().Log().Error(fmt::format("cannot write the trace file {}", file.string()));
        return false;
    }
    // The previous file is closed only once the new one is open, so a failed Open leaves the
    // current trace going.
    if (_file) std::fclose(_file);
    _file = opened;
    return true;
}

void Trace::Write(std::string_view event, std::initializer_list<Field> fields) {
    if (!_file) return;
    _wroteAny = true;
    _lastLineFrame = GetWorld().GetTime().FrameCount();
    // One line buffer kept between writes: a line written allocates nothing once it has grown.
    std::string& line = _line;
    line.clear();
    // Doubled braces print as one. The object stays open until the end of the function: event
    // "load" with a field n of 3 in frame 12 gives {"frame":12,"event":"load","n":3}.
    fmt::format_to(std::back_inserter(line), "{{\"frame\":{},\"event\":", _lastLineFrame);
    AppendJsonQuoted(line, event);
    for (const auto& [name, value] : fields) {
        line += ',';
        AppendJsonQuoted(line, name);
        line += ':';
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    line += v ? "true" : "false";
                else if constexpr (std::is_arithmetic_v<V>)
                    fmt::format_to(std::back_inserter(line), "{}", v);
                else
                    AppendJsonQuoted(line, v);
            },
            value);
    }
    line += "}\n";
    std::fputs(line.c_str(), _file);
    // Hands each line to the system at once, so lines already written are not lost in the C
    // library's buffer if the process crashes.
    std::fflush(_file);
}

}  // namespace engine
