#include "enemies/WaveText.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace rl {

void WaveText::awake() {
  if (!guiTextComponent) {
    guiTextComponent = object().component<Text>();
  }
}

void WaveText::update() {
  const UiService* ui = engine().service<UiService>();
  const Vec2 screen = ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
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
  if (RectTransform* place = object().component<RectTransform>()) {
    place->anchorMin = Vec2{0, 0};
    place->anchorMax = Vec2{0, 0};
    place->anchoredPosition = Vec2{screen.x * (horizontalOffset + horizontalOffsetAmt),
                                   screen.y * (verticalOffset + verticalOffsetAmt)};
  }
}

}  // namespace rl
