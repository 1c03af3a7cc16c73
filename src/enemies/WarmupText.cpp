#include "enemies/WarmupText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/ScreenLabel.h"

namespace rl {

namespace {

/// The wave's announcements are drawn this much larger than the countdown.
constexpr float kAnnouncementScale = 1.5f;

}  // namespace

void WarmupText::awake() {
  homeVerticalOffset_ = verticalOffset;
  if (!guiTextComponent) {
    guiTextComponent = object().component<Text>();
  }
}

void WarmupText::update() {
  Text* label = guiTextComponent.get();
  if (label == nullptr) {
    return;
  }
  // The colour fades every frame while the text fades out.
  label->color = textColor;
  const Vec2 screen = screen_label::screenSize(engine());
  if (warmupGui == oldWarmup && waveBegins == oldBegins_ && waveComplete == oldComplete_ &&
      verticalOffset == oldVertical_ && screen.x == oldWidth) {
    return;
  }
  oldWarmup = warmupGui;
  oldBegins_ = waveBegins;
  oldComplete_ = waveComplete;
  oldVertical_ = verticalOffset;
  oldWidth = screen.x;

  const float size = screen.y * fontScale;
  if (waveComplete) {
    label->text = "WAVE COMPLETE";
    label->fontSize = static_cast<int>(std::lround(size * kAnnouncementScale));
  } else if (waveBegins) {
    label->text = "INCOMING WAVE";
    label->fontSize = static_cast<int>(std::lround(size * kAnnouncementScale));
  } else {
    // Halves go to the even neighbour (the default rounding of nearbyint); a countdown
    // beyond any real one is shown at the limit.
    constexpr float kLimit = 1e6f;
    const float shown = std::isfinite(warmupGui) ? std::clamp(warmupGui, -kLimit, kLimit) : 0;
    const long seconds = std::lrint(std::nearbyint(shown));
    label->text = "Warmup Time : " + std::to_string(seconds);
    label->fontSize = static_cast<int>(std::lround(size));
  }
  screen_label::placeAt(
      object(), screen,
      {horizontalOffset + horizontalOffsetAmt, verticalOffset + verticalOffsetAmt});
}

}  // namespace rl
