#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

namespace rl {

class Engine;

/// Material textures on the graphics card, by path under data/resources, loaded from
/// PNG files on first use. A texture that is missing or not a PNG gives one log line
/// naming the file and is drawn as plain colour (0) from then on.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture's name on the card, or 0 for none.
  GLuint of(Engine& engine, const std::string& path);

 private:
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace rl
