#pragma once

#include <filesystem>
#include <string>

namespace rl {

/// A picture found under the resource folder: a sprite for an image widget or a texture
/// for a raw image. Nothing is decoded; the size comes from the PNG header when the file
/// has one.
struct ImageResource {
  /// File name without its extension ("Flag_cn").
  std::string name;
  /// Path under the resource folder as found, with its extension ("UI/Flag_cn.png").
  std::string path;
  /// The file on disk.
  std::filesystem::path file;
  /// Pixels; both 0 when the file is not a PNG whose header could be read.
  int width = 0;
  int height = 0;

  bool hasSize() const { return width > 0 && height > 0; }
};

}  // namespace rl
