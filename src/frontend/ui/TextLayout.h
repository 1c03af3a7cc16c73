#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

namespace rl {

/// One line of a label: a byte range of the text and its width in pixels.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

/// Breaks `text` into lines no wider than `wrapWidth` pixels at `size` pixels in `font`:
/// at line breaks, after spaces, and on either side of a Chinese or Japanese character
/// (those scripts put no spaces between words). A word wider than a whole line is broken
/// between characters. Spaces at a break belong to no line.
std::vector<TextLine> breakLines(const ImFont& font, float size, std::string_view text,
                                 float wrapWidth);

}  // namespace rl
