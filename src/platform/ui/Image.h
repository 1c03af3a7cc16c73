#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

/// A picture: a sprite (resource name under data/) tinted by a colour. A filled image
/// shows only the part given by its fill amount: a bar growing from its left edge, or a
/// dial sweeping clockwise from twelve o'clock. Switching the component off hides it.
class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";

  /// How a fill amount below 1 cuts the picture; in scene data the number of the entry.
  enum class FillMethod {
    /// From the left edge to the right.
    Horizontal,
    /// Clockwise round the centre, starting at the top.
    Radial,
  };

  std::string sprite;
  Color color{1, 1, 1, 1};
  /// Whether the image stops taps that land on it (the front end's hit test).
  bool raycastTarget = true;
  FillMethod fillMethod = FillMethod::Horizontal;

  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("fillAmount", fillAmount_);
    v("fillMethod", fillMethod);
    v("raycastTarget", raycastTarget);
  }
  void awake() override;

  /// 0..1, 1 shows all of it.
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1; not-a-number reads as 0.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace rl
