/*
 * Collects the characters the game data can show, turns them into glyph ranges and bakes one font
 * per size in kBakedSizes. charactersOf() builds a sorted set, which load() passes through
 * rangesFor() before it adds the faces and builds the atlas. pick() and has() read the fonts_ list
 * that load() fills, so before a load they answer null and false.
 */
#include "frontend/ui/UiFonts.h"

#include <fstream>
#include <sstream>

#include "frontend/ui/Utf8.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace rl {
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks nested arrays and objects down to their strings. Object keys are not collected, only
// values.
void addStringsOf(const Json& j, std::set<char32_t>& out) {
  if (j.is_string()) {
    UiFonts::addCharactersOf(j.get_ref<const std::string&>(), out);
  } else if (j.is_structured()) {
    for (const auto& item : j) {
      addStringsOf(item, out);
    }
  }
}

/// Files of `folder` ending in `extension`, in name order.
std::vector<fs::path> filesIn(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  // With an error code the iterator does not throw: a folder that is missing simply gives an empty
  // list.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == extension) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool readable(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && std::ifstream(file).good();
}

}  // namespace

UiFonts::Files UiFonts::systemFiles() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

void UiFonts::addCharactersOf(std::string_view text, std::set<char32_t>& out) {
  // Steps by the decoded length, which is at least 1, so the loop ends on malformed bytes too.
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    const char32_t c = decodeUtf8(text, at, length);
    at += length;
    if (c >= 0x20 && c != 0x7F && c != 0xFEFF) {
      out.insert(c);
    }
  }
}

std::set<char32_t> UiFonts::charactersOf(const fs::path& dataRoot) {
  std::set<char32_t> characters;
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    characters.insert(c);
  }
  characters.insert(0xFFFD);  // what a malformed text shows
  for (const fs::path& table : filesIn(dataRoot / "resources" / "Localization", ".txt")) {
    addCharactersOf(readFile(table), characters);
  }
  for (const char* folder : {"scenes", "templates"}) {
    for (const fs::path& file : filesIn(dataRoot / folder, ".json")) {
      // Parsing without exceptions turns a broken file into a discarded value, which is neither
      // string nor structure and so adds nothing.
      const Json doc = Json::parse(readFile(file), nullptr, false);
      addStringsOf(doc, characters);  // a broken file names itself when the scene loads
    }
  }
  return characters;
}

std::vector<ImWchar> UiFonts::rangesFor(const std::set<char32_t>& characters) {
  std::vector<ImWchar> ranges;
  for (char32_t c : characters) {
    // Zero is dropped because it would end the range list early.
    if (c == 0 || c > 0xFFFF) {
      continue;  // ImGui's glyphs are 16 bits wide here
    }
    const auto w = static_cast<ImWchar>(c);
    // The set is in ascending order, so a run grows by moving its last bound: 41, 42, 43, 45 (hex)
    // become the pairs 41-43 and 45-45.
    if (!ranges.empty() && ranges.back() + 1 == w) {
      ranges.back() = w;
    } else {
      ranges.push_back(w);
      ranges.push_back(w);
    }
  }
  ranges.push_back(0);
  return ranges;
}

void UiFonts::load(ImFontAtlas& atlas, const Files& files, const std::set<char32_t>& characters) {
  // ImGui keeps a pointer to the ranges rather than a copy, so they live in a member and must not
  // change before Build().
  ranges_ = rangesFor(characters);
  fonts_.clear();
  const bool latin = readable(files.latin);
  const bool chinese = readable(files.chinese);
  if (!latin) {
    Log::warning("font {}: cannot be read; the interface uses the built-in font",
                 files.latin.string());
  }
  if (!chinese) {
    Log::warning("font {}: cannot be read; Chinese text shows as stand-in marks",
                 files.chinese.string());
  }
  for (float size : kBakedSizes) {
    ImFontConfig base;
    base.SizePixels = size;
    base.OversampleH = 2;
    base.OversampleV = 1;
    ImFont* font = latin
                       ? atlas.AddFontFromFileTTF(files.latin.c_str(), size, &base, ranges_.data())
                       : atlas.AddFontDefault(&base);
    if (chinese) {
      ImFontConfig merged;
      // Merging goes into the font added last, so this must directly follow the Latin face of the
      // same size.
      merged.MergeMode = true;
      merged.OversampleH = 1;
      merged.OversampleV = 1;
      atlas.AddFontFromFileTTF(files.chinese.c_str(), size, &merged, ranges_.data());
    }
    fonts_.push_back(font);
  }
  atlas.Build();
}

ImFont* UiFonts::pick(float pixels) const {
  for (ImFont* font : fonts_) {
    // A bake may be stretched by up to about 8%: 16 pixels needs 14.72 and takes the 15 bake, 17
    // needs 15.64 and takes 26. The search relies on fonts_ running from small to large.
    if (font->FontSize >= pixels * 0.92f) {
      return font;
    }
  }
  return fonts_.empty() ? nullptr : fonts_.back();
}

bool UiFonts::has(char32_t c) const {
  // Checked before the cast, which could otherwise cut a larger code point down to some other
  // character.
  if (fonts_.empty() || c > 0xFFFF) {
    return false;
  }
  return fonts_.front()->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

}  // namespace rl
