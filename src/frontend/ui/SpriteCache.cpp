/*
 * Loads sprite images through the resource service and stb_image into OpenGL textures and keeps
 * them by name. of answers from the map and calls load only for a name not seen before; failures
 * are stored as 0 like any other result. Loading, and the destructor's deletion, need the OpenGL
 * context to be current.
 */
#include "frontend/ui/SpriteCache.h"

#include <stb_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace rl {
namespace {

GLuint load(Engine& engine, const std::string& sprite) {
  // The resource service names a missing file or a refused path itself.
  const Resources* resources = engine.service<Resources>();
  const std::optional<ImageResource> image =
      resources != nullptr ? resources->loadSprite(sprite) : std::nullopt;
  if (!image) {
    return 0;
  }
  if (!image->hasSize()) {
    Log::warning("sprite {}: not a PNG file; drawn in plain colour", image->file.string());
    return 0;
  }
  int width = 0, height = 0, channels = 0;
  // The last argument makes stb_image deliver four channels whatever the file holds, matching the
  // GL_RGBA upload below; channels still receives the file's own count.
  stbi_uc* pixels = stbi_load(image->file.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Log::warning("sprite {}: cannot be read ({}); drawn in plain colour", image->file.string(),
                 stbi_failure_reason());
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The minifying filter below reads mipmap levels, and without them the texture would be
  // incomplete and not sample properly.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A sprite is drawn once across its rectangle: its edges must not bleed round.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace

SpriteCache::~SpriteCache() {
  for (auto& [sprite, texture] : textures_) {
    if (texture != 0) {
      glDeleteTextures(1, &texture);
    }
  }
}

GLuint SpriteCache::of(Engine& engine, const std::string& sprite) {
  // An empty name gets no map entry and never reaches the resource service.
  if (sprite.empty()) {
    return 0;
  }
  auto it = textures_.find(sprite);
  if (it == textures_.end()) {
    it = textures_.emplace(sprite, load(engine, sprite)).first;
  }
  return it->second;
}

}  // namespace rl
