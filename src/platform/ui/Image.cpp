/*
 * Keeps the fill amount within 0..1.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace rl {

void Image::awake() {
  // fields() exposes the member directly, bypassing the setter, so clamp here.
  setFillAmount(fillAmount_);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace rl
