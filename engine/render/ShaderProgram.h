#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Result.h"

namespace engine {

// A linked GL program with its uniform locations looked up once. Made and destroyed with its
// context current.
class ShaderProgram {
public:
    // `label` names the program in compile and link messages.
    static Result<std::unique_ptr<ShaderProgram>> Build(std::string label,
                                                        const std::string& vertexSource,
                                                        const std::string& fragmentSource);
    ~ShaderProgram();
    // The context died and took the program with it: nothing left to delete.
    void Abandon() { _program = 0; }
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    uint32_t Name() const { return _program; }
    const std::string& Label() const { return _label; }
    // -1 when the program has no such (active) uniform.
    int Location(std::string_view uniform);

private:
    ShaderProgram(std::string label, uint32_t program)
        : _label(std::move(label)), _program(program) {}

    std::string _label;
    uint32_t _program;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> _locations;
};

}  // namespace engine
