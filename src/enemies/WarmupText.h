#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace rl {

/// The warm-up display of the wave sequencer: the seconds left before the next wave
/// ("Warmup Time : 12"), or "WAVE COMPLETE" and "INCOMING WAVE" larger, sized and placed as
/// fractions of the screen. Its object carries the `Text` it writes (and the
/// `RectTransform` that places it); the sequencer sets its values and colour.
class WarmupText : public Component {
 public:
  static constexpr const char* kTypeName = "WarmupText";

  /// Seconds left before the wave.
  float warmupGui = 0;
  float oldWarmup = -512;
  Color textColor{1, 1, 1, 1};
  /// Where the text sits, as fractions of the screen's width and height from its
  /// bottom-left corner.
  float horizontalOffset = 0.65f;
  float verticalOffset = 0.96f;
  /// A shift on top of those, as fractions of the screen (a shadow copy's offset).
  float horizontalOffsetAmt = 0;
  float verticalOffsetAmt = 0;
  /// Font size as a fraction of the screen height.
  float fontScale = 0.032f;
  bool waveBegins = false;
  bool waveComplete = false;
  Ref<Text> guiTextComponent;
  float oldWidth = 0;

  template <class V>
  void fields(V& v) {
    v("warmupGui", warmupGui);
    v("oldWarmup", oldWarmup);
    v("textColor", textColor);
    v("horizontalOffset", horizontalOffset);
    v("verticalOffset", verticalOffset);
    v("horizontalOffsetAmt", horizontalOffsetAmt);
    v("verticalOffsetAmt", verticalOffsetAmt);
    v("fontScale", fontScale);
    v("waveBegins", waveBegins);
    v("waveComplete", waveComplete);
    v("guiTextComponent", guiTextComponent);
    v("oldWidth", oldWidth);
  }

  /// Notes where the text sits when it is made, for `resetPlace`.
  void awake() override;
  void update() override;

  /// Puts the text back at the height it was made with (after a fade moved it).
  void resetPlace() { verticalOffset = homeVerticalOffset_; }

 private:
  float homeVerticalOffset_ = 0.96f;
  /// What was drawn last, besides the seconds.
  bool oldBegins_ = false;
  bool oldComplete_ = false;
  float oldVertical_ = -512;
};

}  // namespace rl
