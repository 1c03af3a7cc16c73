#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// Colour correction over a camera's finished picture: while enabled, the front end
/// multiplies what the camera on this object draws by `tint` (the death tint). Scene
/// data places it disabled; the game switches it on.
class ImageEffect : public Component {
 public:
  static constexpr const char* kTypeName = "ImageEffect";

  Color tint{1, 0.3f, 0.3f, 1};

  template <class V>
  void fields(V& v) {
    v("tint", tint);
  }
};

}  // namespace rl
