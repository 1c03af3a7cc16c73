#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rl {

/// A value between a least and a greatest value, shown as a bar with a handle (also used
/// as a progress bar). Every change of its value, from a drag or from code, reports the
/// new value to its bindings and listeners.
class Slider : public Selectable {
 public:
  static constexpr const char* kTypeName = "Slider";

  UiEvent<float> onValueChanged;

  template <class V>
  void fields(V& v) {
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("interactable", interactable_);
    v("onValueChanged", onValueChanged.bindings);
    navigationFields(v);
  }

  /// Puts a loaded value inside the range (without reporting) and names a bad range.
  void awake() override;

  float value() const { return value_; }
  /// Clamped to the range and, with whole numbers, rounded. Reports when the stored
  /// value changes; setting the value it already has reports nothing.
  void setValue(float value);
  void setValueWithoutNotify(float value) { value_ = constrain(value); }
  /// The value as a fraction of the range, 0..1 (for drawing).
  float normalizedValue() const;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  /// Changes the range and re-fits the value (reporting when that changes it).
  void setRange(float minValue, float maxValue);
  void setWholeNumbers(bool wholeNumbers);

  /// A player's drag to `value`. Does nothing (false) when the slider cannot be used.
  bool dragTo(float value);

 private:
  float constrain(float value) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace rl
