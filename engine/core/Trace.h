#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/WorldModule.h"

namespace engine {

// One JSON line per notable event ("scene loaded", "state entered"...), for tools and tests that
// follow a run from outside. Does nothing until a file is opened.
class Trace final : public WorldModule {
public:
    using Value = std::variant<std::string, std::string_view, const char*, double, float, int,
                               long long, unsigned long long, bool>;
    using Field = std::pair<std::string_view, Value>;

    explicit Trace(World& world) : WorldModule(world) {}
    ~Trace() override;

    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return _file != nullptr; }
    // {"frame": <frame count>, "event": <event>, <fields>...}
    void Write(std::string_view event, std::initializer_list<Field> fields = {});
    // Whether a line of that frame has been written.
    bool WroteInFrame(uint64_t frame) const { return _wroteAny && _lastLineFrame == frame; }

private:
    std::FILE* _file = nullptr;
    bool _wroteAny = false;
    uint64_t _lastLineFrame = 0;
    std::string _line;
};

// JSON string literal with the needed escapes.
std::string JsonQuote(std::string_view text);

}  // namespace engine
