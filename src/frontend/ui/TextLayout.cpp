#include "frontend/ui/TextLayout.h"

#include "frontend/ui/Utf8.h"

namespace rl {
namespace {

/// Scripts written without spaces: a line may break before or after any of their characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

float advanceOf(const ImFont& font, float scale, char32_t c) {
  return c > 0xFFFF ? font.FallbackAdvanceX * scale
                    : font.GetCharAdvance(static_cast<ImWchar>(c)) * scale;
}

}  // namespace

std::vector<TextLine> breakLines(const ImFont& font, float size, std::string_view text,
                                 float wrapWidth) {
  std::vector<TextLine> lines;
  const float scale = font.FontSize > 0 ? size / font.FontSize : 1.0f;
  TextLine line;
  // The last place the line may end, and where the next line then starts.
  size_t breakEnd = 0, breakNext = 0;
  float breakWidth = 0;
  bool haveBreak = false;
  float width = 0;     // of the line up to `at`, spaces included
  float inkWidth = 0;  // up to its last non-space character
  bool previousBreaksAnywhere = false;
  bool previousSpace = false;

  auto finish = [&](size_t end, float w, size_t next) {
    lines.push_back({line.begin, end, w});
    line.begin = next;
    haveBreak = false;
  };

  size_t at = 0;
  while (at < text.size()) {
    size_t length = 1;
    const char32_t c = decodeUtf8(text, at, length);
    if (c == '\n') {
      finish(at, inkWidth, at + 1);
      at += 1;
      width = inkWidth = 0;
      previousBreaksAnywhere = previousSpace = false;
      continue;
    }
    if (c == ' ') {
      if (!previousSpace) {
        breakEnd = at;
        breakWidth = inkWidth;
      }
      haveBreak = true;
      width += advanceOf(font, scale, c);
      at += length;
      breakNext = at;
      previousBreaksAnywhere = false;
      previousSpace = true;
      continue;
    }
    const bool anywhere = breaksAnywhere(c);
    if ((anywhere || previousBreaksAnywhere) && at > line.begin) {
      // A break between this character and the one before it (unless a space is there).
      if (!haveBreak || breakNext != at) {
        breakEnd = at;
        breakWidth = inkWidth;
        breakNext = at;
        haveBreak = true;
      }
    }
    const float advance = advanceOf(font, scale, c);
    if (wrapWidth > 0 && width + advance > wrapWidth && at > line.begin) {
      if (haveBreak && breakEnd > line.begin) {
        // Back to the last break; what came after it starts the next line.
        const size_t resume = breakNext;
        finish(breakEnd, breakWidth, resume);
        at = resume;
      } else {
        finish(at, inkWidth, at);  // a word longer than the line
      }
      width = inkWidth = 0;
      previousBreaksAnywhere = previousSpace = false;
      continue;
    }
    width += advance;
    inkWidth = width;
    at += length;
    previousBreaksAnywhere = anywhere;
    previousSpace = false;
  }
  lines.push_back({line.begin, text.size(), inkWidth});
  return lines;
}

}  // namespace rl
