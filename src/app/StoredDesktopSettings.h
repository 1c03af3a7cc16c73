#pragma once

#include "platform/core/EngineService.h"

namespace rl {

/// Puts the player's stored desktop settings (window, volumes, view, controls) into the
/// engine's services whenever a scene loads, the menu or a mission, so a program started
/// again on the same save plays as it was left. The command line's window flags still win.
class StoredDesktopSettings : public EngineService {
 public:
  void onSceneLoaded(Engine& engine, Scene& scene) override;
};

}  // namespace rl
