/*
 * Compiles two shader sources, links them into one program and remembers where its uniforms are.
 * The constructor passes each source through Compile, and both compile and link failures turn the
 * text from InfoLog into a std::runtime_error after deleting the GL objects made so far. Uniform
 * then asks the driver once per name and answers repeats from a map. A GL context must be current
 * for construction, lookups and destruction.
 */
#include "app/desktop/GlProgram.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace app::desktop {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an object without a log (length 0) still gives a terminated
    // buffer and an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) : name_(name) {
    GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // vs is a bare handle that no destructor frees, so a failed fragment compile must delete it
    // before the exception travels on.
    try {
        fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so GL only marks them here and frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(program_, true);
        // A throwing constructor never reaches the destructor, so the program is deleted here,
        // after its log has been read.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + name_ + " does not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    // A name the program lacks is cached too, as -1, which glUniform calls silently ignore.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace app::desktop
