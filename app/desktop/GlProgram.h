/*
 * Owns one program handle and sets its uniforms by name, each setter finding the location through
 * Uniform. glUniform calls write to the program in use, so Use must come before Set. Copying is
 * deleted because two owners would delete the same handle.
 */
#pragma once
// GlProgram: a linked OpenGL ES 3 shader program. Compile and link errors
// throw with the driver's log.
#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

namespace app::desktop {

class GlProgram {
public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, const glm::vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const glm::vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    // glm keeps its 16 floats contiguous and column by column, the order GL reads, so no transpose
    // is asked for.
    void Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }

private:
    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace app::desktop
