#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rl {

/// A picture in memory: rows of RGBA bytes, the top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Writes the picture as a PNG file; a picture that cannot be written gives one log line
/// naming the file, and false.
bool writePng(const Picture& picture, const std::filesystem::path& file);

/// What the window shows now: the back buffer of the current OpenGL context, `width` by
/// `height` pixels from its bottom left, turned so the top row comes first.
Picture readBackBuffer(int width, int height);

}  // namespace rl
