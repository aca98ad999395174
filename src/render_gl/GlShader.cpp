/*
 * Turns a vertex and a fragment source into a linked program and answers uniform lookups on it.
 * Build compiles both stages, links them and, on failure, puts the shader's name, the failing step
 * and the driver's log into the error. Uniform is meaningful only after Build has returned true.
 */
#include "render_gl/GlShader.hpp"

#include <vector>

namespace render_gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 when there is no log; one zero byte then
    // still gives a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (m_Program) glDeleteProgram(m_Program);
}

bool GlShader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                     std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = "shader \"" + std::string(name) + "\" (vertex) does not compile: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // The vertex stage has already compiled, so it must be released on this way out as well.
        glDeleteShader(vs);
        error = "shader \"" + std::string(name) + "\" (fragment) does not compile: " + log;
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vs);
    glAttachShader(m_Program, fs);
    glLinkProgram(m_Program);
    // GL keeps attached shaders until the program itself is deleted, so dropping them here covers
    // both a good and a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // The log belongs to the program, so it is read before the program is deleted.
        error = "shader \"" + std::string(name) + "\" does not link: " + InfoLog(m_Program, true);
        glDeleteProgram(m_Program);
        m_Program = 0;
        return false;
    }
    return true;
}

GLint GlShader::Uniform(const char* name) {
    auto it = m_Uniforms.find(name);
    if (it != m_Uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(m_Program, name);
    // A location of -1 is stored too, so an unknown name asks the driver only once.
    m_Uniforms.emplace(name, loc);
    return loc;
}

}  // namespace render_gl
