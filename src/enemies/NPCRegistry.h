#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace rl {

class AI;
class FPSRigidBodyWalker;
class Transform;

/// The scene's roll of living characters (one, on "NPC Manager"): every AI adds itself when
/// it starts and leaves at death. A waiting character asks it for the nearest enemy by
/// faction, and the player's move order sends following companions to a point.
class NPCRegistry : public Component {
 public:
  static constexpr const char* kTypeName = "NPCRegistry";

  /// Every living character.
  std::vector<Ref<AI>> Npcs;
  /// The player, and the player's walker (capsule height, stance).
  Ref<SceneObject> playerObj;
  Ref<FPSRigidBodyWalker> FPSWalker;

  // ---- working values of the last search ----
  float nearestNpcDist = 0;
  float NpcDist = 0;
  float playerDist = 0;
  float playerDistMod = 0;

  void start() override;

  /// Adds a character (when it starts).
  void RegisterNPC(AI& npc);
  /// The nearest hostile within `distance` of `myPos` — a character of a hostile faction, or
  /// the player (nearer than a sneaking player's reduced range) — becomes `ai`'s target.
  void FindClosestTarget(SceneObject& NPC, AI& ai, Vec3 myPos, float distance, int myFaction);
  /// Removes a character (at its death).
  void UnregisterNPC(AI& NpcAI);
  /// Sends every following companion to `position`; the first with a move voice answers.
  void MoveFolowingNpcs(Vec3 position);

  /// Faction `myFaction` fights faction `other`.
  static bool hostile(int myFaction, int other);
};

}  // namespace rl
