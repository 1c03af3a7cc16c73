#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rl {

/// A picture read as one grey channel, 0 (black) .. 1 (white): a height map or a layer's
/// weight map. Colour pictures are read as their brightness; 16-bit greys keep their
/// precision.
class GreyscaleImage {
 public:
  /// The picture in `file`, or nothing with the reason in `why`.
  static std::optional<GreyscaleImage> load(const std::filesystem::path& file, std::string& why);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Pixel (x, y), y counted from the top row down.
  float at(int x, int y) const {
    return values_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  /// The grey at (u, v) in 0..1 across the picture, blended between pixels; u runs left
  /// to right, v top to bottom, and the corner pixels lie exactly on the corners.
  float sample(float u, float v) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

}  // namespace rl
