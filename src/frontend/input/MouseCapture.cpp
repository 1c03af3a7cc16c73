#include "frontend/input/MouseCapture.h"

namespace rl {

bool MouseCapture::allowed(const Situation& now) const {
  return now.inMission && now.timeRuns && !now.dialogOpen && now.focused;
}

bool MouseCapture::update(const Situation& now) {
  const bool allowed = this->allowed(now);
  // A mission that starts, or play that goes on after a pause or a dialog, takes the
  // mouse again even if the player had freed it before.
  if (allowed && !wasAllowed_) {
    freedByPlayer_ = false;
  }
  wasAllowed_ = allowed;
  captured_ = allowed && !freedByPlayer_;
  return captured_;
}

void MouseCapture::backPressed() {
  if (captured_) {
    freedByPlayer_ = true;
    captured_ = false;
  }
}

bool MouseCapture::clickOnWorld(const Situation& now) {
  if (captured_ || !allowed(now)) {
    return false;
  }
  freedByPlayer_ = false;
  captured_ = true;
  return true;
}

}  // namespace rl
