/*
 * Counts the first hit as one unit of the extra task, then lets a tween drive the screen by method
 * name: UpdateMonitor() on its steps and offlcd() at its end. start() looks up the manager and the
 * notices once, and FireAtComputer() tests each reference before use.
 */
#include "mission/ComputerDestroy.h"

#include <string>

#include "enemies/CharacterDamage.h"
#include "mission/GP_animation.h"
#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Tweens.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The notice of a destroyed computer, followed by "done/total"; shown as it stands.
constexpr const char* kDestroyedNotice = "目 标 摧 毁  ";
/// The screen flickers while a value runs from 2 to 1 over this many seconds.
constexpr float kFlickerFrom = 2;
constexpr float kFlickerTo = 1;
constexpr float kFlickerSeconds = 1;
/// Seconds a done marker stays before its object goes.
constexpr float kMarkerLinger = 1;

}  // namespace

void ComputerDestroy::start() {
  // With the flag off both references stay empty: a hit still counts and darkens the screen, but
  // shows no notice and starts no mission check.
  if (!PlayerPref::is_apply_chang) {
    return;
  }
  if (SceneObject* manager = engine().find(CharacterDamage::kManagerName)) {
    Ob_GPmanaer = manager->component<GP_manager>();
    notices_ = manager->component<GP_animation>();
  }
}

void ComputerDestroy::FireAtComputer() {
  if (Firecomplete) {
    return;
  }
  Firecomplete = true;
  // Raised before the notice and the mission check because both read it: the first of two
  // computers must show 1/2.
  ++PlayerPref::ExtraTask_achivement;
  if (GP_animation* notices = notices_.get()) {
    notices->ExtraTaskCompleteShow(kDestroyedNotice +
                                   std::to_string(PlayerPref::ExtraTask_achivement) + "/" +
                                   std::to_string(PlayerPref::TotalExtraTask));
  }
  if (GP_manager* manager = Ob_GPmanaer.get()) {
    manager->CheckMissionCompleteCondition();
  }
  if (Tweens* tweens = engine().service<Tweens>()) {
    // The steps ignore the value and just toggle the screen, so the last one may leave it lit;
    // offlcd() settles it dark.
    tweens->valueTo(object(), kFlickerFrom, kFlickerTo, kFlickerSeconds, "UpdateMonitor", "offlcd");
  } else {
    offlcd();
  }
  if (PlayerPref::is_apply_chang) {
    if (MinimapMarker* icon = MMIcon.get()) {
      icon->retire(object(), kMarkerLinger);
    }
  }
}

void ComputerDestroy::UpdateMonitor(float /*value*/) {
  showScreen(!screenShown());
}

void ComputerDestroy::offlcd() {
  showScreen(false);
}

bool ComputerDestroy::screenShown() const {
  if (SceneObject* screen = lcd.get()) {
    if (const Renderer* renderer = screen->component<Renderer>()) {
      return renderer->enabled();
    }
  }
  return false;
}

void ComputerDestroy::showScreen(bool shown) {
  if (SceneObject* screen = lcd.get()) {
    if (Renderer* renderer = screen->component<Renderer>()) {
      renderer->setEnabled(shown);
    }
  }
}

}  // namespace rl
