#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rl {

class Engine;

/// What the command line decides about the world the game runs in.
struct LaunchOptions {
  std::filesystem::path dataRoot = RIDGELINE_DATA_ROOT;
  /// Folder of the player's save; empty: $XDG_DATA_HOME/ridgeline-ops (or ~/.local/share/…).
  std::filesystem::path saveDir;
  uint64_t seed = 1;
};

/// Registers every component type and adds the engine services, in frame order.
void bootstrap(Engine& engine, const LaunchOptions& options);

}  // namespace rl
