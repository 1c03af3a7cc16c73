#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/PlatformOptions.h"
#include "platform/render/RenderWorld.h"

namespace rl {

class Engine;

/// What the command line decides about the world the game runs in.
struct LaunchOptions {
  std::filesystem::path dataRoot = RIDGELINE_DATA_ROOT;
  uint64_t seed = 1;
  PlatformOptions platform;
  /// Frame cap and focus pause of the window (ignored without one).
  WindowSettings window;
  /// The window settings the command line fixed: they win over the stored ones.
  WindowOverrides windowOverrides;
  /// The player carries every gun, with full reserves, in every mission.
  bool allWeapons = false;
};

/// Adds the engine services in frame order and registers every component type.
void bootstrap(Engine& engine, const LaunchOptions& options);

}  // namespace rl
