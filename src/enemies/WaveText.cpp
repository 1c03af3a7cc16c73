/*
 * Redraws the wave label from numbers set from outside, comparing them with those of the last
 * redraw.
 */
#include "enemies/WaveText.h"

#include <cmath>
#include <string>

#include "enemies/ScreenLabel.h"

namespace rl {

void WaveText::awake() {
  if (!guiTextComponent) {
    guiTextComponent = object().component<Text>();
  }
}

void WaveText::update() {
  const Vec2 screen = screen_label::screenSize(engine());
  // A changed textColor or offset alone does not cause a redraw; it shows with the next new number
  // or width. oldWidth starts at 0, so the first update on a real screen gets through.
  if (waveGui == oldWave && waveGui2 == oldWave2 && screen.x == oldWidth) {
    return;
  }
  oldWave = waveGui;
  oldWave2 = waveGui2;
  oldWidth = screen.x;
  Text* label = guiTextComponent.get();
  if (label == nullptr) {
    return;
  }
  label->text = "Wave " + std::to_string(waveGui) + " - Remaining : " + std::to_string(waveGui2);
  label->fontSize = static_cast<int>(std::lround(screen.y * fontScale));
  label->color = textColor;
  screen_label::placeAt(
      object(), screen,
      {horizontalOffset + horizontalOffsetAmt, verticalOffset + verticalOffsetAmt});
}

}  // namespace rl
