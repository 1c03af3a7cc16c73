#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace rl {

/// The wave display in a corner of the screen: "Wave N - Remaining : M", sized and placed
/// as fractions of the screen, redrawn only when its numbers or the screen width change.
/// Its object carries the `Text` it writes (and the `RectTransform` that places it).
class WaveText : public Component {
 public:
  static constexpr const char* kTypeName = "WaveText";

  /// The wave number and the enemies of the wave still to die.
  int waveGui = 0;
  int waveGui2 = 0;
  /// The values last drawn.
  int oldWave = -512;
  int oldWave2 = -512;
  Color textColor{1, 1, 1, 1};
  /// Where the text sits, as fractions of the screen's width and height from its
  /// bottom-left corner.
  float horizontalOffset = 0.95f;
  float verticalOffset = 0.075f;
  /// A shift on top of those, as fractions of the screen (a shadow copy's offset).
  float horizontalOffsetAmt = 0;
  float verticalOffsetAmt = 0;
  /// Font size as a fraction of the screen height.
  float fontScale = 0.032f;
  Ref<Text> guiTextComponent;
  float oldWidth = 0;

  template <class V>
  void fields(V& v) {
    v("waveGui", waveGui);
    v("waveGui2", waveGui2);
    v("oldWave", oldWave);
    v("oldWave2", oldWave2);
    v("textColor", textColor);
    v("horizontalOffset", horizontalOffset);
    v("verticalOffset", verticalOffset);
    v("horizontalOffsetAmt", horizontalOffsetAmt);
    v("verticalOffsetAmt", verticalOffsetAmt);
    v("fontScale", fontScale);
    v("guiTextComponent", guiTextComponent);
    v("oldWidth", oldWidth);
  }

  void awake() override;
  void update() override;
};

}  // namespace rl
