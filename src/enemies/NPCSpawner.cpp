/*
 * Creates characters from a template at this object's place, limited by a pause flag, a living
 * count, an optional total and a delay. When update finds all of these satisfied, it calls Spawn,
 * which places the character, hands over its settings, starts it and sends it toward the player.
 * Npcs holds the living ones, and UnregisterSpawnedNPC removes a character and advances the wave's
 * kill count, which can start the next wave.
 */
#include "enemies/NPCSpawner.h"

#include <algorithm>
#include <optional>

#include "enemies/AI.h"
#include "enemies/WaveManager.h"
#include "enemies/WaypointGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "player/CameraControl.h"

namespace rl {

namespace {

/// A character made beside the walkable ground is put on the nearest point of it within
/// this distance.
constexpr float kPlaceOnMeshDistance = 4;

}  // namespace

float NPCSpawner::now() const {
  return static_cast<float>(engine().time().time);
}

void NPCSpawner::start() {
  // Far enough in the past that the first character need not wait: at time 0 with spawnDelay 30,
  // 1024 seconds seem to have passed.
  spawnTime = -1024;
}

int NPCSpawner::livingNpcs() {
  // References that have gone null are purged first, so a character removed without being
  // unregistered does not hold a place.
  std::erase_if(Npcs, [](const Ref<AI>& npc) { return !npc; });
  return static_cast<int>(Npcs.size());
}

void NPCSpawner::update() {
  if (pauseSpawning || livingNpcs() >= maxActiveNpcs) {
    return;
  }
  if (!unlimitedSpawning && spawnedNpcAmt >= NpcsToSpawn) {
    return;
  }
  if (now() - spawnTime <= spawnDelay) {
    return;
  }
  SceneObject* prefab = NPCPrefab.get();
  if (prefab == nullptr) {
    if (!toldNoTemplate_) {
      toldNoTemplate_ = true;
      Log::warning(
          "NPCSpawner on {}: no character template (NPCPrefab) to create; the point "
          "creates nothing",
          object().path());
    }
    return;
  }
  toldNoTemplate_ = false;
  Spawn(prefab);
}

void NPCSpawner::Spawn(SceneObject* prefab) {
  if (prefab == nullptr) {
    return;
  }
  SceneObject* npc =
      engine().spawn(*prefab, transform().position(), transform().rotation(), &object());
  if (npc == nullptr) {
    return;
  }
  NPCInstance = npc;
  spawnTime = now();
  // Counted before the AI check, so a template without an AI still uses up the delay and the
  // total, though it never enters Npcs.
  ++spawnedNpcAmt;
  AI* ai = npc->component<AI>();
  if (ai == nullptr) {
    Log::warning("NPCSpawner on {}: the template {} has no AI; it is placed but not started",
                 object().path(), prefab->name());
    return;
  }
  if (NavAgent* legs = npc->component<NavAgent>(); legs != nullptr && !legs->isOnNavMesh()) {
    if (const Navigation* nav = engine().service<Navigation>()) {
      if (const std::optional<Vec3> ground =
              nav->samplePosition(transform().position(), kPlaceOnMeshDistance)) {
        legs->Warp(*ground);
      }
    }
  }
  Npcs.emplace_back(ai);
  ai->NPCSpawnerComponent = this;
  // Only ever switches hunting on, so a template that already hunts keeps doing so when this flag
  // is false.
  if (huntPlayer) {
    ai->huntPlayer = true;
  }
  // These fields are filled in before SpawnNPC so that the character starts with its route and
  // spawned state in place.
  ai->spawned = true;
  ai->waypointGroup = waypointGroup;
  ai->firstWaypoint = firstWaypoint;
  ai->walkOnPatrol = false;
  ai->standWatch = false;
  // Starting it replaces the start a placed character would make in its first frame.
  ai->SpawnNPC();
  if (const CameraControl* rig = CameraControl::main(engine())) {
    if (const SceneObject* player = rig->playerObj.get()) {
      ai->GoToPosition(player->transform().position(), true);
    }
  }
}

void NPCSpawner::UnregisterSpawnedNPC(AI& NpcAI) {
  std::erase_if(Npcs, [&](const Ref<AI>& npc) { return !npc || npc.get() == &NpcAI; });
  // The rl:: prefix is needed because the member named WaveManager hides the class name here.
  rl::WaveManager* waves = WaveManager.get();
  if (waves == nullptr || !waves->isActiveAndEnabled()) {
    return;
  }
  ++waves->killedNpcs;
  if (waves->killedNpcs >= waves->NpcsToSpawn) {
    waves->StartWave();
  }
}

}  // namespace rl
