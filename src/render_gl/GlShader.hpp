#pragma once
// One linked GLSL program with its uniform locations looked up once by name. A shader that
// fails to compile or link keeps its info log in the error text and stays unusable; the
// renderer reports it once and the run stops (a broken shader is a build fault, not a state
// to draw through).
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace render_gl {

class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // False with the compiler's or linker's log in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const { glUseProgram(m_Program); }
    // -1 when the program has no such uniform (GL ignores writes to -1).
    GLint Uniform(const char* name);

private:
    GLuint m_Program = 0;
    std::unordered_map<std::string, GLint> m_Uniforms;
};

}  // namespace render_gl
