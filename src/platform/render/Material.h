#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// One named number a material's shader reads ("_InnerColorPower").
struct MaterialProperty {
  std::string name;
  float value = 0;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

/// How a surface is drawn: a colour, an optional texture and named numbers. Renderers
/// share materials until one asks for its own copy (Renderer::material).
class Material {
 public:
  std::string name;
  Color color;
  /// Texture path under data/, empty for none.
  std::string texture;
  /// A mark laid on another surface (a bullet hole): drawn after solid surfaces, blended,
  /// and pulled toward the viewer so the two never fight over depth.
  bool decal = false;
  std::vector<MaterialProperty> floats;

  bool hasFloat(std::string_view property) const;
  /// The named number, or `fallback` when the material has none.
  float getFloat(std::string_view property, float fallback = 0) const;
  /// Sets the named number, adding it when missing.
  void setFloat(std::string_view property, float value);

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("color", color);
    v("texture", texture);
    v("decal", decal);
    v("floats", floats);
  }
};

}  // namespace rl
