/*
 * Checks that the interface fonts can draw the game's text, and how glyph ranges and baked sizes
 * are chosen. The string-table test reads each table whole, collects its characters through
 * UiFonts and asks the fixture's fonts for each one. The other tests call the range builder
 * directly or load fonts into an atlas of their own.
 */
#include "frontend/ui/UiFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/ui/DrawListFixture.h"
#include "platform/core/Log.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Encodes one code point in one to three bytes by its size: U+4E2D takes the last branch and gives
// E4 B8 AD.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

using UiFontsTest = DrawListFixture;

// Every character a player can be shown from either string table has a glyph in the
// fonts the window loads: none falls back to ImGui's stand-in mark.
TEST_F(UiFontsTest, EveryCharacterOfBothStringTablesHasAGlyph) {
  for (const char* table : {"ChineseSimplified.txt", "DefaultLanguage.txt"}) {
    SCOPED_TRACE(table);
    const std::string text =
        readAll(fs::path(RIDGELINE_DATA_ROOT) / "resources" / "Localization" / table);
    // Without this stop a missing table would yield no characters, and the glyph check would pass
    // on nothing.
    ASSERT_FALSE(text.empty());
    std::set<char32_t> characters;
    UiFonts::addCharactersOf(text, characters);
    std::string missing;
    for (char32_t c : characters) {
      if (!fonts.has(c)) {
        missing += utf8(c) + " ";
      }
    }
    EXPECT_TRUE(missing.empty()) << "no glyph for: " << missing;
    EXPECT_GT(characters.size(), 100u);
  }
}

TEST(UiFontsFiles, AMissingFaceIsOneLineAndTheBuiltInFontShowsAscii) {
  ImFontAtlas atlas;
  UiFonts fonts;
  LogCapture log;
  // The Chinese face still comes from the system's files, so the test needs that font installed.
  fonts.load(atlas, {"/no/such/latin.ttf", UiFonts::systemFiles().chinese}, {U'A', U'中'});
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_EQ(log.count("/no/such/latin.ttf"), 1);
  EXPECT_TRUE(fonts.has(U'A'));
  EXPECT_TRUE(fonts.has(U'中')) << "the Chinese face still merges into the built-in one";
  EXPECT_NE(fonts.pick(20), nullptr);
}

TEST(UiFontsRanges, RangesJoinNeighboursAndEndInZero) {
  const std::vector<ImWchar> ranges = UiFonts::rangesFor({U'a', U'b', U'c', U'x', U'中', 0x1F600});
  // Each run becomes a pair of first and last, so a lone x or 中 appears twice.
  const std::vector<ImWchar> expected = {'a', 'c', 'x', 'x', 0x4E2D, 0x4E2D, 0};
  EXPECT_EQ(ranges, expected) << "runs join; code points past 16 bits are left out";
}

TEST(UiFontsRanges, TheBakeForASizeIsTheSmallestAtOrAboveIt) {
  ImFontAtlas atlas;
  UiFonts fonts;
  fonts.load(atlas, UiFonts::systemFiles(), {U'A'});
  EXPECT_EQ(fonts.pick(10)->FontSize, UiFonts::kBakedSizes[0]);
  EXPECT_EQ(fonts.pick(UiFonts::kBakedSizes[1])->FontSize, UiFonts::kBakedSizes[1]);
  // Four above the middle size is past that bake, so the next one up is picked.
  EXPECT_EQ(fonts.pick(UiFonts::kBakedSizes[1] + 4)->FontSize, UiFonts::kBakedSizes[2]);
  EXPECT_EQ(fonts.pick(500)->FontSize, UiFonts::kBakedSizes[2]) << "the largest serves beyond it";
}

}  // namespace
}  // namespace rl::test
