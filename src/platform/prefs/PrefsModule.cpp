/*
 * Registers the preference store as an engine service, on storage opened from the platform
 * options.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace rl {

void installPrefs(Engine& engine, const PlatformOptions& options) {
  engine.addService<Prefs>(Prefs::openStorage(options));
}

}  // namespace rl
