/*
 * Fills the GLFunctions table through EGL and does the shader and blend work that goes through it.
 * Loading comes first, since the helpers call through the table's pointers without testing them.
 * Compile and link logs are returned as strings cut to the length the driver reports.
 */
#include "engine/render/GLFunctions.h"

#include "engine/render/Material.h"

namespace engine {

// Expands to an assignment and a return inside the calling method, so the first name not found
// ends the load and becomes its result.
#define SHUTTLE_GL_LOAD(type, name)                               \
    name = reinterpret_cast<type>(eglGetProcAddress("gl" #name)); \
    if (!name) return "gl" #name;

std::string GLFunctions::LoadCore() {
    SHUTTLE_GL_CORE_FUNCTIONS(SHUTTLE_GL_LOAD)
    return {};
}

std::string GLFunctions::LoadCoreAnd45() {
    if (std::string missing = LoadCore(); !missing.empty()) return missing;
    SHUTTLE_GL45_FUNCTIONS(SHUTTLE_GL_LOAD)
    return {};
}

#undef SHUTTLE_GL_LOAD

namespace {
constexpr GLsizei kLogSize = 4096;
}  // namespace

GLuint CompileShaderStage(const GLFunctions& gl, GLenum kind, const char* source, const std::string& what,
                          std::string& error) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    std::string log(static_cast<size_t>(kLogSize), '\0');
    GLsizei n = 0;
    gl.GetShaderInfoLog(s, kLogSize, &n, log.data());
    // The reported length leaves out the terminating zero, so at most 4095 characters remain.
    log.resize(static_cast<size_t>(n));
    error = "compile error in " + what + ": " + log;
    gl.DeleteShader(s);
    return 0;
}

std::string ProgramInfoLog(const GLFunctions& gl, GLuint program) {
    std::string log(static_cast<size_t>(kLogSize), '\0');
    GLsizei n = 0;
    gl.GetProgramInfoLog(program, kLogSize, &n, log.data());
    log.resize(static_cast<size_t>(n));
    return log;
}

void SetBlendState(const GLFunctions& gl, BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque: gl.Disable(GL_BLEND); break;
        case BlendMode::Alpha:
            gl.Enable(GL_BLEND);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            gl.Enable(GL_BLEND);
            // The blend function is context state that stays set, so each blended mode sets its
            // own.
            gl.BlendFunc(GL_ONE, GL_ONE);
            break;
    }
}

}  // namespace engine
