/*
 * Finds a resource file under the root and reads it as text or describes it as a picture. Both
 * kinds of load go through `locate`, which checks the path's text, looks for the file and then
 * checks where its links lead, so reading starts only after all three. Sprites and textures differ
 * only in the word used in log lines.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <tuple>

#include "platform/core/Log.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 1> kTextExtensions = {".txt"};
constexpr std::array<const char*, 2> kImageExtensions = {".png", ".jpg"};

/// A path under the resource folder that stays inside it, judged on the text alone.
bool staysInside(const fs::path& relative) {
  // On Windows "C:x" has a root name and "\x" a root directory though neither is absolute, so the
  // extra tests are needed.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
      relative.has_root_directory()) {
    return false;
  }
  for (const fs::path& part : relative) {
    // A ".." is refused wherever it stands, even in "UI/../a", which would end up inside.
    if (part == "..") {
      return false;
    }
  }
  return true;
}

/// True when `file` (resolved through links) lies under `root`.
bool resolvesUnder(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec) {
    return false;
  }
  // The root is resolved as well, so a resource folder that is itself a link still matches its
  // files.
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) {
    return false;
  }
  // Whole path components are compared: "/data/resources2/a" is not under "/data/resources",
  // though the text begins the same.
  auto [rootEnd, fileIt] =
      std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  return rootEnd == realRoot.end();
}

uint32_t bigEndian32(const unsigned char* p) {
  // Each byte is widened to unsigned before its shift, because a promoted signed int could
  // overflow at 24 bits. Bytes 0, 0, 1, 0 give 256.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// Width and height from a PNG's signature and IHDR chunk; zeros when it is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  // Eight signature bytes, four of chunk length, the chunk type at 12, width at 16 and height at
  // 20 make 24.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
    return {0, 0};
  }
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) {
    return {0, 0};
  }
  if (std::string_view(reinterpret_cast<const char*>(header + 12), 4) != "IHDR") {
    return {0, 0};
  }
  const uint32_t w = bigEndian32(header + 16);
  const uint32_t h = bigEndian32(header + 20);
  // The upper bound keeps the casts to int below from changing the value.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
    return {0, 0};
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

Resources::Resources(const fs::path& dataRoot) : root_(dataRoot / "resources") {}

std::optional<fs::path> Resources::locate(std::string_view path,
                                          std::span<const char* const> extensions, const char* kind,
                                          IfMissing ifMissing) const {
  const fs::path relative(path);
  if (!staysInside(relative)) {
    Log::warning("resources: refused {} path \"{}\": it must be a relative path inside {}", kind,
                 path, root_.string());
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path exact = root_ / relative;
  std::optional<fs::path> found;
  // The exact name wins, then the extensions in array order, so "a" prefers "a.png" to "a.jpg".
  // The `ec` overload makes a failed lookup count as not found instead of throwing.
  if (fs::is_regular_file(exact, ec)) {
    found = exact;
  } else {
    for (const char* extension : extensions) {
      fs::path candidate = exact;
      // Appending keeps dots in the name: "map.v2" becomes "map.v2.txt", where replacing the
      // extension would lose ".v2".
      candidate += extension;
      if (fs::is_regular_file(candidate, ec)) {
        found = candidate;
        break;
      }
    }
  }
  if (!found) {
    if (ifMissing == IfMissing::Quiet) {
      return std::nullopt;
    }
    Log::warning("resources: no {} \"{}\" under {}", kind, path, root_.string());
    return std::nullopt;
  }
  if (!resolvesUnder(*found, root_)) {
    Log::warning("resources: refused {} \"{}\": it links outside {}", kind, path, root_.string());
    return std::nullopt;
  }
  return found;
}

std::optional<std::string> Resources::loadText(std::string_view path, IfMissing ifMissing) const {
  const std::optional<fs::path> file = locate(path, kTextExtensions, "text", ifMissing);
  if (!file) {
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  // The parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::warning("resources: cannot read text {}", file->string());
    return std::nullopt;
  }
  return text;
}

std::optional<ImageResource> Resources::loadSprite(std::string_view path) const {
  return loadImage(path, "sprite");
}

std::optional<ImageResource> Resources::loadTexture(std::string_view path) const {
  return loadImage(path, "texture");
}

std::optional<ImageResource> Resources::loadImage(std::string_view path, const char* kind) const {
  const std::optional<fs::path> file = locate(path, kImageExtensions, kind, IfMissing::Log);
  if (!file) {
    return std::nullopt;
  }
  ImageResource image;
  image.name = file->stem().string();
  image.path = file->lexically_relative(root_).generic_string();
  image.file = *file;
  // An unreadable header does not fail the load; the picture is returned with size 0 × 0.
  std::tie(image.width, image.height) = pngSize(*file);
  return image;
}

}  // namespace rl
