/*
 * Hands out the engine's preference store, or else one in-memory store shared by every engine and
 * caller that lacks one.
 */
#include "state/PrefsOrMemory.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"

namespace rl {

Prefs& prefsOrMemory(const Engine& engine, const std::string& who) {
  if (Prefs* store = engine.service<Prefs>()) {
    return *store;
  }
  // Static, so values one caller writes are there for the next.
  static Prefs fallback(std::make_unique<MemoryPrefsStorage>());
  static bool told = false;
  if (!told) {
    Log::error("{}: the engine has no preference store; this run's values are kept in memory", who);
    told = true;
  }
  return fallback;
}

}  // namespace rl
