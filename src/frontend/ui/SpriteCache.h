#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

namespace rl {

class Engine;

/// The interface's pictures on the graphics card, by sprite name under data/resources,
/// loaded from PNG files on first use. A sprite that is missing or not a PNG gives one log
/// line naming it and is drawn in its image's plain colour (0) from then on.
class SpriteCache {
 public:
  SpriteCache() = default;
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  /// The texture's name on the card, or 0 for none.
  GLuint of(Engine& engine, const std::string& sprite);

 private:
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace rl
