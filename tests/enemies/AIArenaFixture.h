#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "enemies/AI.h"
#include "enemies/NPCRegistry.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "player/PlayerFixture.h"

namespace rl::test {

/// The enemy arena (tests/data/scenes/EnemyArena.json): flat ground with a wall, the
/// player at the origin, the registry, and one faction-2 soldier 20 m ahead of the player,
/// facing away from it and standing watch, with a three-point route A, B, C at hand.
class AIArenaFixture : public PlayerFixture {
 protected:
  /// Loads the arena; `setUp` adjusts the soldier before it starts in the first frame.
  void loadArena(const std::function<void(AI&)>& setUp = {}) {
    std::ifstream file(std::string(RIDGELINE_TEST_DATA) + "/scenes/EnemyArena.json");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(engine.scenes().loadSceneText("EnemyArena", text.str()));
    if (setUp) {
      setUp(soldier());
    }
    engine.frame();
  }

  AI& soldier() { return *object("/Soldier").component<AI>(); }
  NavAgent& legs() { return *object("/Soldier").component<NavAgent>(); }
  NPCRegistry& registry() { return *object("/NPC Manager").component<NPCRegistry>(); }
  Transform& playerAt() { return playerObject().transform(); }
  float now() { return static_cast<float>(engine.time().time); }

  /// The player's weapon went off just now.
  void shoot(bool silenced) {
    rifle().silentShots = silenced;
    rifle().shootStartTime = now();
  }
};

}  // namespace rl::test
