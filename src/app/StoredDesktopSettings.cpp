/*
 * Has DesktopChoices apply the stored choices whenever a scene has loaded.
 */
#include "app/StoredDesktopSettings.h"

#include "menu/DesktopChoices.h"

namespace rl {

void StoredDesktopSettings::onSceneLoaded(Engine& engine, Scene& /*scene*/) {
  DesktopChoices::applyStored(engine);
}

}  // namespace rl
