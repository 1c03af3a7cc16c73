#pragma once

#include "platform/core/Component.h"

namespace rl {

/// A body of water: a trigger volume (layer 18, tag "Water") with a flat surface. The
/// player's walker keeps the zones it is inside and swims, floats and holds its breath by
/// where its body and head are against the surface.
class WaterZone : public Component {
 public:
  static constexpr const char* kTypeName = "WaterZone";

  /// Height of the water's surface above the object's origin (metres).
  float surfaceHeight = 0;

  template <class V>
  void fields(V& v) {
    v("surfaceHeight", surfaceHeight);
  }

  /// World height of the surface.
  float surfaceY() const;
};

}  // namespace rl
