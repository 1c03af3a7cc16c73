#pragma once

#include <vector>

// The three refer to one another; each sees the others whole where their fields are read.
#include "enemies/AI.h"
#include "enemies/WaveManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

class AI;
class WaveManager;
class WaypointGroup;

/// A spawn point: creates characters from a template over time at its own place — no more
/// than `maxActiveNpcs` of its characters alive at once, `spawnDelay` seconds apart, and,
/// unless spawning is unlimited, `NpcsToSpawn` in all — and sends each one running at the
/// player. A wave sequencer pauses it, hands it each wave's plan and hears of every death.
class NPCSpawner : public Component {
 public:
  static constexpr const char* kTypeName = "NPCSpawner";

  /// The wave sequencer this point belongs to, or none.
  Ref<rl::WaveManager> WaveManager;
  /// The character to create (a template, "#Enemy").
  Ref<SceneObject> NPCPrefab;
  /// Least seconds between two creations.
  float spawnDelay = 30;
  /// Game time of the last creation.
  float spawnTime = -1024;
  /// The last character created.
  Ref<SceneObject> NPCInstance;
  /// The living characters created here.
  std::vector<Ref<AI>> Npcs;
  /// The route handed to each character, and where on it the character starts (from 1).
  Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;
  /// Keep creating without a total limit.
  bool unlimitedSpawning = true;
  /// Created characters are hunters.
  bool huntPlayer = false;
  int maxActiveNpcs = 3;
  /// Characters to create in all when spawning is limited.
  int NpcsToSpawn = 5;
  int spawnedNpcAmt = 0;
  bool pauseSpawning = false;

  template <class V>
  void fields(V& v) {
    v("WaveManager", WaveManager);
    v("NPCPrefab", NPCPrefab);
    v("spawnDelay", spawnDelay);
    v("spawnTime", spawnTime);
    v("NPCInstance", NPCInstance);
    v("Npcs", Npcs);
    v("waypointGroup", waypointGroup);
    v("firstWaypoint", firstWaypoint);
    v("unlimitedSpawning", unlimitedSpawning);
    v("huntPlayer", huntPlayer);
    v("maxActiveNpcs", maxActiveNpcs);
    v("NpcsToSpawn", NpcsToSpawn);
    v("spawnedNpcAmt", spawnedNpcAmt);
    v("pauseSpawning", pauseSpawning);
  }

  void start() override;
  void update() override;

  /// Creates one character from `prefab` here and starts it (nothing without a template).
  void Spawn(SceneObject* prefab);
  /// A character made here has died: it leaves the count, and the wave sequencer hears of
  /// it.
  void UnregisterSpawnedNPC(AI& NpcAI);

  /// Living characters made here.
  int livingNpcs();

 private:
  float now() const;
  /// The point was due to create a character but has no template; said once until one is
  /// set.
  bool toldNoTemplate_ = false;
};

}  // namespace rl
