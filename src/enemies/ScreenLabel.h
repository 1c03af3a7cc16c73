#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace rl::screen_label {

/// The screen the wave sequencer's texts are laid out on (the default screen headless).
inline Vec2 screenSize(Engine& engine) {
  const UiService* ui = engine.service<UiService>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

/// Puts the label's rectangle at `fraction` of the screen's width and height, measured
/// from its bottom-left corner.
inline void placeAt(SceneObject& label, const Vec2& screen, const Vec2& fraction) {
  if (RectTransform* place = label.component<RectTransform>()) {
    place->anchorMin = Vec2{0, 0};
    place->anchorMax = Vec2{0, 0};
    place->anchoredPosition = Vec2{screen.x * fraction.x, screen.y * fraction.y};
  }
}

}  // namespace rl::screen_label
