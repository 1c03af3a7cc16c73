#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace rl {

/// A linked vertex and fragment shader pair with its uniform locations looked up once.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; a fault gives one log line naming the program and the driver's
  /// first message, and false.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return id_ != 0; }
  void use() const;

  /// `uniform` must be a string literal (its address is the cache key).
  GLint location(const char* uniform);
  void set(const char* uniform, int value);
  void set(const char* uniform, float value);
  void set(const char* uniform, const Vec2& value);
  void set(const char* uniform, const Vec3& value);
  void set(const char* uniform, const Vec4& value);
  void set(const char* uniform, const Color& value);
  void set(const char* uniform, const glm::mat3& value);
  void set(const char* uniform, const Mat4& value);

 private:
  GLuint id_ = 0;
  // Keyed by the name's address: callers pass string literals, so no text is copied per call.
  std::unordered_map<const char*, GLint> locations_;
};

}  // namespace rl
