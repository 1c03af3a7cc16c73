/*
 * Loads PNG pictures into OpenGL textures on first request and keeps them by name. `of` looks in
 * the map and calls `load` on a miss; whatever `load` returns is stored, 0 included, so a failed
 * picture is not tried again until `clear` empties the map. The calls need a current OpenGL
 * context.
 */
#include "frontend/render/TextureCache.h"

#include <stb_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace rl {

GLuint TextureCache::load(Engine& engine, const std::string& name) const {
  const bool sprite = use_ == Use::Sprite;
  const char* kind = sprite ? "sprite" : "texture";
  // The resource service names a missing file or a refused path itself.
  const Resources* resources = engine.service<Resources>();
  std::optional<ImageResource> image;
  if (resources != nullptr) {
    image = sprite ? resources->loadSprite(name) : resources->loadTexture(name);
  }
  // No warning here, as the service has already logged the reason.
  if (!image) {
    return 0;
  }
  if (!image->hasSize()) {
    Log::warning("{} {}: not a PNG file; drawn in plain colour", kind, image->file.string());
    return 0;
  }
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes the pixels match the RGBA upload below, whatever the file holds;
  // `channels` only receives the file's own count.
  stbi_uc* pixels = stbi_load(image->file.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Log::warning("{} {}: cannot be read ({}); drawn in plain colour", kind, image->file.string(),
                 stbi_failure_reason());
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // The new texture stays bound to the active unit after the return, so a first use changes the
  // caller's binding.
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A sprite is drawn once across its rectangle: its edges must not bleed round.
  const GLint wrap = sprite ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // OpenGL has copied the pixels by now, so the buffer can go.
  stbi_image_free(pixels);
  return texture;
}

// After an earlier `clear` the map is empty and this makes no OpenGL call.
TextureCache::~TextureCache() {
  clear();
}

void TextureCache::clear() {
  for (auto& [name, texture] : textures_) {
    if (texture != 0) {
      glDeleteTextures(1, &texture);
    }
  }
  textures_.clear();
}

GLuint TextureCache::of(Engine& engine, const std::string& name) {
  if (name.empty()) {
    return 0;
  }
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    it = textures_.emplace(name, load(engine, name)).first;
  }
  return it->second;
}

}  // namespace rl
