/*
 * Keeps the list of characters and picks targets from it. FindClosestTarget measures the player
 * and the registered characters against one search distance and writes the winner straight into
 * the asking AI, whose fields other code such as NPCAttack then aims by. MoveFolowingNpcs walks
 * the same list to pass on a move order. Entries are weak enough to go null, so each walk checks
 * them before use.
 */
#include "enemies/NPCRegistry.h"

#include <algorithm>
#include <limits>

#include "enemies/AI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"

namespace rl {

namespace {

/// Against a prone player the crouching range factor shrinks by this much more.
constexpr float kProneRangeFactor = 0.75f;
constexpr float kVoicePitchMin = 0.94f;

}  // namespace

void NPCRegistry::start() {
  if (CameraControl* rig = CameraControl::main(engine())) {
    playerObj = rig->playerObj;
  }
  FPSWalker = playerObj ? playerObj->component<FPSRigidBodyWalker>() : nullptr;
}

void NPCRegistry::RegisterNPC(AI& npc) {
  // Registering twice must not add a second entry, or the character would be visited twice in each
  // search and order.
  const bool known = std::any_of(Npcs.begin(), Npcs.end(),
                                 [&](const Ref<AI>& entry) { return entry.get() == &npc; });
  if (!known) {
    Npcs.emplace_back(&npc);
  }
}

void NPCRegistry::UnregisterNPC(AI& NpcAI) {
  std::erase_if(Npcs, [&](const Ref<AI>& entry) { return !entry || entry.get() == &NpcAI; });
}

// The relation is not symmetric for numbers outside 1 to 3: faction 3 is hostile to 0, but 0 is
// hostile to nobody.
bool NPCRegistry::hostile(int myFaction, int other) {
  switch (myFaction) {
    case 1:
      return other == 2 || other == 3;
    case 2:
      return other == 1 || other == 3;
    case 3:
      return other != 3;
    default:
      return false;
  }
}

// When nothing qualifies, the AI's fields are left untouched, so an earlier target stays in place.
void NPCRegistry::FindClosestTarget(SceneObject& /*NPC*/, AI& ai, Vec3 myPos, float distance,
                                    int myFaction) {
  if (!playerObj || !FPSWalker) {
    start();
  }
  nearestNpcDist = distance;
  SceneObject* player = playerObj.get();
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  playerDist = player ? glm::distance(myPos, player->transform().position())
                      : std::numeric_limits<float>::infinity();
  playerDistMod = distance;
  // Stance shortens only the player's range, and not once the player has been heard. With distance
  // 40 and sneakRangeMod 0.5, a crouching player counts within 20 and a prone one within 15.
  if (!ai.heardPlayer && walker) {
    if (walker->prone) {
      playerDistMod *= ai.sneakRangeMod * kProneRangeFactor;
    } else if (walker->crouched) {
      playerDistMod *= ai.sneakRangeMod;
    }
  }

  AI* nearest = nullptr;
  for (const Ref<AI>& entry : Npcs) {
    AI* other = entry.get();
    if (!other || other == &ai || !other->isActiveAndEnabled()) {
      continue;
    }
    NpcDist = glm::distance(myPos, other->transform().position());
    if (NpcDist < distance && NpcDist < nearestNpcDist && hostile(myFaction, other->factionNum)) {
      nearest = other;
      nearestNpcDist = NpcDist;
    }
  }

  // huntPlayer overrides distance and faction alike. Otherwise faction 1 never picks the player,
  // and a tie in distance goes to the character because the comparison is strict.
  const bool playerWins =
      player && (ai.huntPlayer ||
                 (myFaction != 1 && playerDist < playerDistMod && playerDist < nearestNpcDist));
  if (playerWins) {
    const CapsuleCollider* capsule = walker ? walker->capsule() : nullptr;
    ai.target = player;
    ai.targetEyeHeight = capsule ? capsule->height * 0.25f : 0.0f;
    // Must be cleared, since NPCAttack::aimPoint reads a set TargetAIComponent as a character
    // target and would leave out the player's eye height.
    ai.TargetAIComponent = nullptr;
  } else if (nearest) {
    const Transform& at = nearest->transform();
    ai.TargetAIComponent = nearest;
    ai.targetEyeHeight = nearest->eyeHeight;
    ai.target = &nearest->object();
    ai.lastVisibleTargetPosition = at.position() + at.up() * nearest->eyeHeight;
  }
}

void NPCRegistry::MoveFolowingNpcs(Vec3 position) {
  bool answered = false;
  for (const Ref<AI>& entry : Npcs) {
    AI* npc = entry.get();
    if (!npc || npc->leadPlayer || npc->factionNum != 1 ||
        !(npc->followPlayer || npc->orderedMove)) {
      continue;
    }
    npc->GoToPosition(position, true);
    // Only followPlayer is dropped; a companion with orderedMove set still passes the filter above
    // and obeys the next order.
    npc->followPlayer = false;
    AudioSource* voice = npc->vocalFx.get();
    if (answered || !voice || !(npc->moveToFx1 || npc->moveToFx2)) {
      continue;
    }
    const bool second = engine().random().value() <= 0.5f;
    // The clip falls back to whichever one exists; the random draw matters only when both are set.
    const AudioClipPtr& line =
        (second && npc->moveToFx2) || !npc->moveToFx1 ? npc->moveToFx2 : npc->moveToFx1;
    voice->clip = line;
    voice->pitch = engine().random().range(kVoicePitchMin, 1.0f);
    voice->spatialBlend = 0;
    voice->Play();
    answered = true;
  }
}

}  // namespace rl
