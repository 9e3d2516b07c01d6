/*
 * Compiles a vertex and a fragment stage, links them, and wraps the result in an object that
 * deletes the program when destroyed. Any failing step frees the GL objects made so far and
 * returns the driver's log. Uniform locations are asked for on first use and then served from a
 * map.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null. At least one zeroed byte is kept, so an empty log
    // still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

Result<GLuint> CompileStage(GLenum stage, const std::string& source, const std::string& label) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log lives in the shader object, so it is read before the delete.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Result<GLuint>::Fail(
            fmt::format("shader {}: the {} stage does not compile: {}", label,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

}  // namespace

Result<std::unique_ptr<ShaderProgram>> ShaderProgram::Build(std::string label,
                                                            const std::string& vertexSource,
                                                            const std::string& fragmentSource) {
    using R = Result<std::unique_ptr<ShaderProgram>>;
    auto vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, label);
    if (!vertex) return R::Fail(vertex.ErrorMessage());
    auto fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, label);
    if (!fragment) {
        // The vertex stage already compiled and has no other owner yet.
        glDeleteShader(vertex.Value());
        return R::Fail(fragment.ErrorMessage());
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.Value());
    glAttachShader(program, fragment.Value());
    glLinkProgram(program);
    // An attached shader is only marked for deletion; GL frees it when the program goes, so no
    // later cleanup is needed on either path.
    glDeleteShader(vertex.Value());
    glDeleteShader(fragment.Value());
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        return R::Fail(fmt::format("shader {}: does not link: {}", label, log));
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::move(label), program));
}

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

// Misses are cached too: a -1 is stored like any location, so an absent uniform is queried once.
// The map's transparent hash lets a hit go without building a string.
int ShaderProgram::Location(std::string_view uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    const std::string name(uniform);
    const int location = glGetUniformLocation(_program, name.c_str());
    _locations.emplace(name, location);
    return location;
}

}  // namespace engine
