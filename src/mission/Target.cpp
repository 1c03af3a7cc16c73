/*
 * Walks through the listed areas in order by activating enemy objects and counting kills against
 * the size of the current list. One call of checkClearArea must stand for one kill.
 */
#include "mission/Target.h"

#include "platform/core/Log.h"

namespace rl {

void Target::start() {
  TotalArea = static_cast<int>(GPTargetArea.size());
  currentArea = 0;
  if (GPTargetArea.empty()) {
    // A mission of kills alone lists no areas; the hook then does nothing.
    Log::info(
        "Target on {}: no target areas are listed (GPTargetArea is empty); kills clear "
        "nothing",
        object().path());
    return;
  }
  for (int area = 0; area < TotalArea; ++area) {
    showArea(area, area == 0);
  }
}

void Target::showArea(int area, bool shown) {
  for (const Ref<SceneObject>& enemy : GPTargetArea[static_cast<size_t>(area)].Enemyies) {
    if (SceneObject* found = enemy.get()) {
      found->setActive(shown);
    }
  }
}

void Target::checkClearArea() {
  // After the last area currentArea equals the list size, so further kills change nothing.
  if (currentArea < 0 || currentArea >= static_cast<int>(GPTargetArea.size())) {
    return;
  }
  GP_TargetArea& area = GPTargetArea[static_cast<size_t>(currentArea)];
  ++area.killEnemy;
  // With three enemies listed, the third kill advances; an area listing none still takes one.
  if (area.killEnemy < static_cast<int>(area.Enemyies.size())) {
    return;
  }
  ++currentArea;
  if (currentArea < static_cast<int>(GPTargetArea.size())) {
    showArea(currentArea, true);
  }
}

}  // namespace rl
