/*
 * Copies the back buffer into a top-first RGBA picture and writes such a picture as a PNG.
 */
#include "frontend/Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rl {

bool writePng(const Picture& picture, const std::filesystem::path& file) {
  // Multiplied as size_t so a large picture does not overflow int; a negative side gives a
  // meaningless product, but the next test refuses it first.
  const size_t expected = static_cast<size_t>(picture.width) * picture.height * 4;
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != expected) {
    Log::error("screenshot {}: the picture is empty or of the wrong size", file.string());
    return false;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    // The error is dropped here because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                     picture.width * 4) == 0) {
    Log::error("screenshot {}: cannot write the file", file.string());
    return false;
  }
  return true;
}

Picture readBackBuffer(int width, int height) {
  Picture picture;
  picture.width = std::max(width, 1);
  picture.height = std::max(height, 1);
  const size_t row = static_cast<size_t>(picture.width) * 4;
  std::vector<uint8_t> bottomUp(row * picture.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read before the buffers are swapped, since a swap leaves the back buffer's contents undefined.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  picture.rgba.resize(bottomUp.size());
  for (int y = 0; y < picture.height; ++y) {
    // OpenGL gives the bottom row first: with height 3, output row 0 comes from row 2, row 1 from
    // 1 and row 2 from 0.
    std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(row * (picture.height - 1 - y)), row,
                picture.rgba.begin() + static_cast<ptrdiff_t>(row * y));
  }
  // The window has no use for its alpha; the file shows what the player saw.
  for (size_t i = 3; i < picture.rgba.size(); i += 4) {
    picture.rgba[i] = 255;
  }
  return picture;
}

}  // namespace rl
