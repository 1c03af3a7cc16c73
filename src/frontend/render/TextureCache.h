#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

namespace rl {

class Engine;

/// Pictures on the graphics card, by name under data/resources, loaded from PNG files on
/// first use: material textures (by path, repeated across a surface) or the interface's
/// sprites (by sprite name, drawn once across their rectangle). A picture that is missing
/// or not a PNG gives one log line naming the file and is drawn as plain colour (0) from
/// then on.
class TextureCache {
 public:
  enum class Use { MaterialTexture, Sprite };

  explicit TextureCache(Use use = Use::MaterialTexture) : use_(use) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture's name on the card, or 0 for none.
  GLuint of(Engine& engine, const std::string& name);
  /// Lets every picture go (the OpenGL context is about to); each is loaded again on its
  /// next use.
  void clear();

 private:
  GLuint load(Engine& engine, const std::string& name) const;

  Use use_;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace rl
