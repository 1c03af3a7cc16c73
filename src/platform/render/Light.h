#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// A light source. A directional light shines along its object's forward axis from
/// infinitely far; point and spot lights reach `range` world units from the object.
class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";

  LightType type = LightType::Point;
  Color color;
  /// Brightness multiplier; 1 is the colour as given. A muzzle flash runs at 8.
  float intensity = 1;
  float range = 10;
  /// Full cone angle of a spot light, degrees.
  float spotAngle = 30;
  LightShadows shadows = LightShadows::None;

  void onEnable() override;
  void onDisable() override;

  template <class V>
  void fields(V& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
    v("shadows", shadows);
  }
};

}  // namespace rl
