/*
 * Keeps a value within its range. setValue fits it through constrain, stores it and then notifies,
 * but only on a change; drags and range changes go through it, while awake writes directly and
 * stays silent.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rl {

void Slider::awake() {
  if (maxValue_ < minValue_) {
    Log::warning("Slider on {}: maxValue {} is below minValue {}; using {}..{}", object().path(),
                 maxValue_, minValue_, maxValue_, minValue_);
    std::swap(minValue_, maxValue_);
  }
  value_ = constrain(value_);
}

float Slider::constrain(float value) const {
  // NaN would pass through the clamp and never equal itself, so setValue would report every time.
  if (std::isnan(value)) {
    value = minValue_;
  }
  if (wholeNumbers_) {
    value = std::round(value);
  }
  // Clamping comes after rounding so the limits win: in 0..2.5, 2.5 rounds to 3 and returns to
  // 2.5.
  return std::clamp(value, minValue_, std::max(minValue_, maxValue_));
}

void Slider::setValue(float value) {
  const float fitted = constrain(value);
  if (fitted == value_) {
    return;
  }
  value_ = fitted;
  onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue_ <= minValue_) {
    return 0;
  }
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setRange(float minValue, float maxValue) {
  minValue_ = std::min(minValue, maxValue);
  maxValue_ = std::max(minValue, maxValue);
  setValue(value_);
}

void Slider::setWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  setValue(value_);
}

bool Slider::dragTo(float value) {
  if (!canBeUsed()) {
    return false;
  }
  setValue(value);
  return true;
}

}  // namespace rl
