/*
 * Compiles two shader stages and links them, taking the new program's id only when every step
 * succeeds; a failed build leaves the id as it was. The setters write to whichever program is
 * current, so use() must come before set(). A uniform's location is asked of the driver once and
 * then served from the map, by the address of its name.
 */
#include "frontend/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace rl {

namespace {

GLuint compile(const char* name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // Zero-filled, so the log line still prints a proper string when the driver gives no text.
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    Log::error("shader {} ({}): {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
               message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) {
    glDeleteProgram(id_);
  }
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (vs == 0 || fs == 0) {
    // GL ignores a delete of shader 0, so the stage that did compile is freed without asking which
    // one failed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char message[1024] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    Log::error("shader {}: cannot link: {}", name, message);
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GlProgram::use() const {
  glUseProgram(id_);
}

GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it == locations_.end()) {
    // A name the program doesn't use gives -1, which is kept too; glUniform calls skip that
    // location silently.
    it = locations_.emplace(uniform, glGetUniformLocation(id_, uniform)).first;
  }
  return it->second;
}

void GlProgram::set(const char* uniform, int value) {
  glUniform1i(location(uniform), value);
}
void GlProgram::set(const char* uniform, float value) {
  glUniform1f(location(uniform), value);
}
void GlProgram::set(const char* uniform, const Vec2& value) {
  glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const Vec3& value) {
  glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const Vec4& value) {
  glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const Color& value) {
  glUniform4f(location(uniform), value.r, value.g, value.b, value.a);
}
void GlProgram::set(const char* uniform, const glm::mat3& value) {
  // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const Mat4& value) {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace rl
