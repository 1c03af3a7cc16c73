#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/EngineService.h"
#include "platform/resources/ImageResource.h"

namespace rl {

/// Loads the game's resources by path under `<data root>/resources/`: texts (string
/// tables), sprites and textures. A path may leave out its extension (".txt" for texts,
/// ".png" or ".jpg" for pictures), as the game's data names them. A path that is absolute
/// or climbs out of the resource folder is refused; it, like a missing file, gives one
/// log line and no resource.
class Resources : public EngineService {
 public:
  explicit Resources(const std::filesystem::path& dataRoot);

  const std::filesystem::path& root() const { return root_; }

  /// Whether a missing file is logged here or left to a caller that reports it its own way.
  enum class IfMissing { Log, Quiet };

  std::optional<std::string> loadText(std::string_view path,
                                      IfMissing ifMissing = IfMissing::Log) const;
  std::optional<ImageResource> loadSprite(std::string_view path) const;
  std::optional<ImageResource> loadTexture(std::string_view path) const;

 private:
  std::optional<std::filesystem::path> locate(std::string_view path,
                                              std::span<const char* const> extensions,
                                              const char* kind, IfMissing ifMissing) const;
  std::optional<ImageResource> loadImage(std::string_view path, const char* kind) const;

  std::filesystem::path root_;
};

}  // namespace rl
