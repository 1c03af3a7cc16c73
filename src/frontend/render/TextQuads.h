#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextMesh.h"

struct ImFont;

namespace rl {

/// One corner of a glyph square of a 3-D text: on the text's own XY plane (world units,
/// +Y up, z = 0), with its place in the font atlas.
struct TextVertex {
  Vec3 position{0};
  Vec2 uv{0};
};

/// A `TextMesh`'s text as glyph squares, two triangles each, with the text block's size.
struct TextQuads {
  std::vector<TextVertex> vertices;
  int glyphs = 0;
  /// The widest line and all the lines together, in world units.
  float width = 0;
  float height = 0;
};

/// Lays `text` out with `font` on the XY plane: each line `characterSize` world units
/// high, lines going down, every line placed by the anchor's column (left, centred,
/// right) and the block by its row (top, middle, bottom), so the anchor's point of the
/// block is the origin. Line breaks start a new line; spaces and characters without a
/// visible glyph advance without a square. Replaces what `out` held.
void buildTextQuads(const ImFont& font, std::string_view text, float characterSize,
                    TextAnchor anchor, TextQuads& out);

}  // namespace rl
