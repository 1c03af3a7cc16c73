/*
 * Turns a string into textured triangles in two passes over its lines: the first measures each
 * line in font pixels, the second walks a pen along it and emits six vertices per visible glyph.
 * Both passes decode and look up characters the same way, so the measured widths match what is
 * laid out. Scaling to world units comes last.
 */
#include "frontend/render/TextQuads.h"

#include <imgui.h>

#include <algorithm>

#include "frontend/ui/Utf8.h"

namespace rl {

namespace {

/// The lines of `text`, split at line breaks (a CR before the LF belongs to the break).
std::vector<std::string_view> linesOf(std::string_view text) {
  // There is at least one line, even for empty text, and a closing line break adds an empty one:
  // "a\n" gives "a" and "".
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 1;
  }
}

// Control characters and code points above 0xFFFF give null, which callers skip without moving the
// pen.
const ImFontGlyph* glyphOf(const ImFont& font, char32_t c) {
  if (c < 0x20 || c > 0xFFFF) {
    return nullptr;
  }
  return const_cast<ImFont&>(font).FindGlyph(static_cast<ImWchar>(c));
}

float lineWidth(const ImFont& font, std::string_view line) {
  float width = 0;
  // `decodeUtf8` reports through `length` how many bytes it used, and the loop steps by that.
  for (size_t at = 0, length = 1; at < line.size(); at += length) {
    if (const ImFontGlyph* g = glyphOf(font, decodeUtf8(line, at, length))) {
      width += g->AdvanceX;
    }
  }
  return width;
}

}  // namespace

void buildTextQuads(const ImFont& font, std::string_view text, float characterSize,
                    TextAnchor anchor, TextQuads& out) {
  out.vertices.clear();
  out.glyphs = 0;
  out.width = 0;
  out.height = 0;
  if (text.empty() || font.FontSize <= 0 || characterSize <= 0) {
    return;
  }
  const float scale = characterSize / font.FontSize;
  const std::vector<std::string_view> lines = linesOf(text);
  std::vector<float> widths;
  for (std::string_view line : lines) {
    widths.push_back(lineWidth(font, line));
  }
  const float blockWidth = *std::max_element(widths.begin(), widths.end());
  const float blockHeight = static_cast<float>(lines.size()) * font.FontSize;
  out.width = blockWidth * scale;
  out.height = blockHeight * scale;

  // The anchor's value counts row by row in threes: 5 gives column 2 and row 1, the middle right.
  const int column = static_cast<int>(anchor) % 3;  // left, centre, right
  const int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
  // Font pixels go down from the block's top; the origin is the anchor's point.
  const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line is shifted by its own width, not the block's, so a short line is centred or
    // right-aligned by itself.
    float x = column == 0 ? 0.0f : column == 1 ? -widths[i] * 0.5f : -widths[i];
    const float lineTop = static_cast<float>(i) * font.FontSize;
    const std::string_view line = lines[i];
    for (size_t at = 0, length = 1; at < line.size(); at += length) {
      const ImFontGlyph* g = glyphOf(font, decodeUtf8(line, at, length));
      if (g == nullptr) {
        continue;
      }
      if (g->Visible != 0 && g->X1 > g->X0 && g->Y1 > g->Y0) {
        auto corner = [&](float gx, float gy, float u, float v) {
          // Font y grows downwards and world y upwards, hence the subtractions. With a 20 pixel
          // font, a character size of 0.5 and an upper anchor, a glyph's y of 4 on the second line
          // gives (0 - 20 - 4) * 0.025 = -0.6.
          out.vertices.push_back(
              {Vec3{(x + gx) * scale, (top - lineTop - gy) * scale, 0}, Vec2{u, v}});
        };
        corner(g->X0, g->Y0, g->U0, g->V0);
        corner(g->X0, g->Y1, g->U0, g->V1);
        corner(g->X1, g->Y1, g->U1, g->V1);
        corner(g->X0, g->Y0, g->U0, g->V0);
        corner(g->X1, g->Y1, g->U1, g->V1);
        corner(g->X1, g->Y0, g->U1, g->V0);
        ++out.glyphs;
      }
      // This stands outside the visibility test so that a space still moves the pen.
      x += g->AdvanceX;
    }
  }
}

}  // namespace rl
