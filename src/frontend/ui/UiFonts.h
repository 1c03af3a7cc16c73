#pragma once

#include <imgui.h>

#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

namespace rl {

/// The interface's fonts: a Latin face with a Chinese face merged into it, baked into one
/// atlas at a few pixel sizes, each text drawn from the nearest bake at or above its size.
/// Only the characters the game can show are baked: printable ASCII and every character
/// of the string tables (`resources/Localization/*.txt`), the scenes and the templates.
class UiFonts {
 public:
  struct Files {
    std::filesystem::path latin;
    std::filesystem::path chinese;
  };
  /// Debian's DejaVu Sans and WenQuanYi Micro Hei.
  static Files systemFiles();

  /// Sizes baked, in pixels.
  static constexpr float kBakedSizes[] = {15, 26, 44};

  /// Every character the game's data can put on screen, from `dataRoot`.
  static std::set<char32_t> charactersOf(const std::filesystem::path& dataRoot);
  /// Characters of one text, skipping line breaks and other control characters.
  static void addCharactersOf(std::string_view text, std::set<char32_t>& out);
  /// ImGui's glyph ranges (pairs, then 0) covering `characters` below U+10000.
  static std::vector<ImWchar> rangesFor(const std::set<char32_t>& characters);

  /// Adds the faces to `atlas` and builds it. A face file that cannot be read is named in
  /// one warning; without the Latin face the atlas holds ImGui's own font (with the
  /// Chinese face merged when it loads).
  void load(ImFontAtlas& atlas, const Files& files, const std::set<char32_t>& characters);

  /// The bake to draw text of `pixels` size from.
  ImFont* pick(float pixels) const;
  /// Whether the loaded faces have a glyph for `c` (not the atlas's stand-in).
  bool has(char32_t c) const;

 private:
  std::vector<ImWchar> ranges_;
  std::vector<ImFont*> fonts_;
};

}  // namespace rl
