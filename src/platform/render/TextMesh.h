#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// Which point of the text block sits at the object's position.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// Text drawn in the world on its object's XY plane (a countdown on a time bomb, a
/// progress bar of dashes).
class TextMesh : public Component {
 public:
  static constexpr const char* kTypeName = "TextMesh";

  std::string text;
  Color color;
  /// Glyph resolution in font pixels; 0 uses the font's own size. It sharpens the text
  /// rather than enlarging it.
  int fontSize = 0;
  /// Height of one line of text in world units.
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void fields(V& v) {
    v("text", text);
    v("color", color);
    v("fontSize", fontSize);
    v("characterSize", characterSize);
    v("anchor", anchor);
  }
};

}  // namespace rl
