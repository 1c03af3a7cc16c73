/*
 * Chooses how a mission opens from two PlayerPref values, the came-from-menu flag and the mission
 * number, then activates the matching scene objects or recalls the task text.
 */
#include "mission/StartLevel_info.h"

#include "mission/GP_animation.h"
#include "mission/Info.h"
#include "platform/core/Log.h"
#include "state/PlayerPref.h"

namespace rl {

void StartLevel_info::start() {
  if (PlayerPref::IsComeFromMenu) {
    if (PlayerPref::MissionNo <= introMissions) {
      if (Level_One_info) {
        Level_One_info->setActive(true);
      }
      // Scheduled even when Level_One_info is empty; leveloneinfo then logs a warning and stops.
      callLater("leveloneinfo", introDelay);
    } else if (other_level_info) {
      other_level_info->setActive(true);
    }
  } else {
    // A replay: the player knows the briefing; the task is recalled.
    if (GP_animation* notices = object().component<GP_animation>()) {
      notices->TargetTaskTextShow();
    }
    if (FlyingCamera) {
      FlyingCamera->setActive(true);
    }
  }
  // Cleared on both paths, so a later start takes the replay branch unless the flag is set again.
  PlayerPref::IsComeFromMenu = false;
}

void StartLevel_info::leveloneinfo() {
  Info* intro = Level_One_info ? Level_One_info->component<Info>() : nullptr;
  if (intro == nullptr) {
    Log::warning("StartLevel_info on {}: Level_One_info has no Info intro", object().path());
    return;
  }
  intro->newsd();
}

}  // namespace rl
