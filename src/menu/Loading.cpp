/*
 * Starts a mission's scene load and reports its progress. LoadLevel() checks the number, the scene
 * index and the catalogue, records the mission in PlayerPref and starts the load; update() then
 * polls the operation. is_open_scene links the two: it blocks a second load and is cleared here
 * only when the load fails.
 */
#include "menu/Loading.h"

#include <optional>
#include <vector>

#include "menu/MM_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"

namespace rl {

void Loading::LoadLevel(int levelname) {
  if (is_open_scene) {
    return;  // one mission at a time
  }
  SceneManager& scenes = engine().scenes();
  // The mission number is also the scene index, and 0 is refused. With sceneCount() at 5, missions
  // 1 to 4 pass.
  if (levelname < 1 || levelname >= scenes.sceneCount()) {
    Log::warning("Loading on {}: mission {} has no scene (the scene index lists {}); not loaded",
                 object().path(), levelname, scenes.sceneCount() - 1);
    return;
  }
  if (!info) {
    Log::warning("Loading on {}: no mission catalogue; mission {} not loaded", object().path(),
                 levelname);
    return;
  }
  // The catalogue names the row it lacks.
  const std::optional<AllMissionInfo::Entry> row = info->entry(levelname - 1);
  if (!row) {
    return;
  }

  PlayerPref::LevelNo = levelname;
  PlayerPref::MissionNo = levelname;
  PlayerPref::Menu_Loading = missionBar(levelname);
  // Taken as the catalogue holds them: the mission's notices translate them.
  PlayerPref::MissionTask = row->task;
  PlayerPref::MissionName = row->name;
  PlayerPref::TotalEnemy = row->kills;

  // The panel belongs to the fallback bar; a mission with its own bar leaves it as it is.
  if (PlayerPref::Menu_Loading == loadingSlider && loadingPanel) {
    loadingPanel->setActive(true);
  }
  if (Slider* bar = PlayerPref::Menu_Loading.get()) {
    bar->object().setActive(true);
    bar->setValue(0);
  }
  is_open_scene = true;
  async = scenes.loadSceneAsync(levelname);
  PlayerPref::IsComeFromMenu = true;
}

// Mission 3 uses slot 2. No menu controller, a short list or an empty slot all fall back to
// loadingSlider, which may itself be empty.
Ref<Slider> Loading::missionBar(int levelname) const {
  if (const MM_manager* menu = object().component<MM_manager>()) {
    const std::vector<Ref<Slider>>& bars = menu->OBLevelselection.LoadingSlder;
    const size_t slot = static_cast<size_t>(levelname - 1);
    if (slot < bars.size() && bars[slot]) {
      return bars[slot];
    }
  }
  return loadingSlider;
}

void Loading::update() {
  if (!is_open_scene || !async) {
    return;
  }
  if (Slider* bar = PlayerPref::Menu_Loading.get()) {
    bar->setValue(async->progress());
  }
  if (async->failed()) {
    // The scene manager has said why; the menu stays usable.
    is_open_scene = false;
    if (loadingPanel) {
      loadingPanel->setActive(false);
    }
  }
}

}  // namespace rl
