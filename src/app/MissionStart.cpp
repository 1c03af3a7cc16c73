/*
 * Loads the menu scene, asks the first loader found there for the mission and returns the shared
 * load operation, which the caller finishes by running frames.
 */
#include "app/MissionStart.h"

#include <vector>

#include "menu/Loading.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace rl {

std::shared_ptr<SceneLoadOperation> startMissionFromMenu(Engine& engine, int mission) {
  if (!engine.scenes().loadScene(0)) {
    Log::error("mission {}: the menu scene did not load", mission);
    return nullptr;
  }
  const std::vector<Loading*> loaders = engine.findComponents<Loading>();
  if (loaders.empty()) {
    Log::error("mission {}: the menu scene has no mission loader (Loading)", mission);
    return nullptr;
  }
  Loading& loader = *loaders.front();
  loader.LoadLevel(mission);
  // A load that has already failed is turned into null here, but one can still fail later, so
  // callers check again.
  if (!loader.is_open_scene || !loader.async || loader.async->failed()) {
    // The loader or the scene manager has said why.
    return nullptr;
  }
  return loader.async;
}

}  // namespace rl
