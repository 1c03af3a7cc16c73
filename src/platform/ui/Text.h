#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// A label. The text is shown as given (the game translates it before setting it).
class Text : public Component {
 public:
  static constexpr const char* kTypeName = "Text";

  /// Where the text sits in its rectangle; in scene data the number of the entry.
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  std::string text;
  Color color{0.2f, 0.2f, 0.2f, 1};
  /// Pixels.
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;

  template <class V>
  void fields(V& v) {
    v("text", text);
    v("color", color);
    v("fontSize", fontSize);
    v("alignment", alignment);
  }
};

}  // namespace rl
