/*
 * Reads a picture through stb_image into floats from 0 to 1 and blends between them on request.
 * `load` picks the 16-bit or 8-bit decoder from the file and scales either to the same range;
 * `sample` needs an image that `load` has filled.
 */
#include "platform/terrain/GreyscaleImage.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace rl {

std::optional<GreyscaleImage> GreyscaleImage::load(const std::filesystem::path& file,
                                                   std::string& why) {
  const std::string name = file.string();
  GreyscaleImage image;
  int channels = 0;
  // This is asked first because the plain 8-bit load would cut a 16-bit picture to 256 grey steps.
  if (stbi_is_16_bit(name.c_str()) != 0) {
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(
        stbi_load_16(name.c_str(), &image.width_, &image.height_, &channels, 1), stbi_image_free);
    if (!pixels) {
      why = stbi_failure_reason();
      return std::nullopt;
    }
    image.values_.resize(static_cast<size_t>(image.width_) * static_cast<size_t>(image.height_));
    for (size_t i = 0; i < image.values_.size(); ++i) {
      image.values_[i] = static_cast<float>(pixels.get()[i]) / 65535.0f;
    }
    return image;
  }
  // The last argument asks for one channel whatever the file holds; `channels` only receives the
  // file's own count.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load(name.c_str(), &image.width_, &image.height_, &channels, 1), stbi_image_free);
  if (!pixels) {
    why = stbi_failure_reason();
    return std::nullopt;
  }
  image.values_.resize(static_cast<size_t>(image.width_) * static_cast<size_t>(image.height_));
  for (size_t i = 0; i < image.values_.size(); ++i) {
    image.values_[i] = static_cast<float>(pixels.get()[i]) / 255.0f;
  }
  return image;
}

float GreyscaleImage::sample(float u, float v) const {
  // The corner pixels' centres sit on the corners: an image of N pixels across covers a
  // grid of N points exactly.
  const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_ - 1);
  const float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_ - 1);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  // On the right or bottom edge the next pixel would be outside, so it is held to the last one.
  const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // With 3 pixels across, u = 0.75 gives x = 1.5, halfway between pixels 1 and 2.
  const float top = at(x0, y0) + fx * (at(x1, y0) - at(x0, y0));
  const float bottom = at(x0, y1) + fx * (at(x1, y1) - at(x0, y1));
  return top + fy * (bottom - top);
}

}  // namespace rl
