#include "engine/core/Trace.h"

#include <fmt/format.h>

#include "engine/core/World.h"

namespace engine {

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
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
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    out += '"';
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
    if (_file) std::fclose(_file);
    _file = opened;
    return true;
}

void Trace::Write(std::string_view event, std::initializer_list<Field> fields) {
    if (!_file) return;
    _wroteAny = true;
    _lastLineFrame = GetWorld().GetTime().FrameCount();
    std::string line = fmt::format("{{\"frame\":{},\"event\":{}", _lastLineFrame, JsonQuote(event));
    for (const auto& [name, value] : fields) {
        line += ',';
        line += JsonQuote(name);
        line += ':';
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    line += v ? "true" : "false";
                else if constexpr (std::is_arithmetic_v<V>)
                    line += fmt::format("{}", v);
                else
                    line += JsonQuote(v);
            },
            value);
    }
    line += "}\n";
    std::fputs(line.c_str(), _file);
    std::fflush(_file);
}

}  // namespace engine
