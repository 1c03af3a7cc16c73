#pragma once

#include "platform/core/EngineService.h"

namespace rl {

/// Hands the player every gun and full reserves in each mission that loads (the
/// `--all-weapons` flag), so every gun can be tried before the shop has chosen them.
class ArsenalUnlock : public EngineService {
 public:
  void onSceneLoaded(Engine& engine, Scene& scene) override;
  void onAfterUpdate(Engine& engine) override;

 private:
  /// A mission has loaded whose inventory has not been filled yet (it fills after its
  /// start, in the first frame).
  bool pending_ = false;
};

}  // namespace rl
