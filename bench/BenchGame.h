#pragma once

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace rl::bench {

/// The game as the executable sets it up (every service, every component type), with the
/// save in memory and English texts, for benchmarks that time a part of a real mission.
struct BenchGame {
  BenchGame() {
    options.platform.memorySave = true;
    options.platform.language = "en";
    bootstrap(engine, options);
  }

  /// Loads mission `number`; false when it does not load.
  bool loadMission(int number) {
    return engine.scenes().readIndex() && engine.scenes().loadScene(number);
  }

  LaunchOptions options;
  Engine engine{EngineConfig{options.dataRoot, 1}};
};

}  // namespace rl::bench
