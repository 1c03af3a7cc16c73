#include "enemies/NPCRegistry.h"

namespace rl {

void NPCRegistry::start() {}
void NPCRegistry::RegisterNPC(AI& /*npc*/) {}
void NPCRegistry::FindClosestTarget(SceneObject& /*NPC*/, AI& /*ai*/, Vec3 /*myPos*/,
                                    float /*distance*/, int /*myFaction*/) {}
void NPCRegistry::UnregisterNPC(AI& /*NpcAI*/) {}
void NPCRegistry::MoveFolowingNpcs(Vec3 /*position*/) {}
bool NPCRegistry::hostile(int /*myFaction*/, int /*other*/) {
  return false;
}

}  // namespace rl
