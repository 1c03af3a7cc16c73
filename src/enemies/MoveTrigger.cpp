/*
 * Leads one character from zone to zone ahead of the player. The physics callback onTriggerStay
 * sends the character off and switches on the next link, while update watches for its arrival and
 * finishes this link. Links share the AI's followed flag: the link that sends the character sets
 * it and clears it on arrival, so a following link that is already on cannot redirect the
 * character midway.
 */
#include "enemies/MoveTrigger.h"

#include "enemies/AI.h"
#include "enemies/TriggerZones.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/CameraControl.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The character's turn to face the player on arrival: speed and seconds.
constexpr float kFaceTurnSpeed = 10;
constexpr float kFaceTurnSeconds = 2;
/// A line's pitch is drawn from this much below 1 up to 1.
constexpr float kLinePitchMin = 0.94f;

}  // namespace

void MoveTrigger::start() {
  // Without the linkedOn_ test, a link activated before its first start would switch itself
  // straight off again.
  if (!isStartingTrigger && !linkedOn_) {
    // A later link waits for the one before it.
    object().setActive(false);
  }
  if (AI* npc = npcToMove.get()) {
    npc->leadPlayer = true;
    npc->followOnUse = false;
  }
}

void MoveTrigger::activate() {
  moved = false;
  rotated = false;
  linkedOn_ = true;
  object().setActive(true);
}

void MoveTrigger::onTriggerStay(Collider& other) {
  if (moved || !isPlayerBody(other.object())) {
    return;
  }
  AI* npc = npcToMove.get();
  SceneObject* goal = movePosition.get();
  // Returning here leaves moved false, so the lead is tried again on later calls while the player
  // stays in the zone.
  if (npc == nullptr || goal == nullptr || !npc->isActiveAndEnabled() || npc->followed) {
    return;
  }
  npc->GoToPosition(goal->transform().position(), runToGoal);
  AudioSource* voice = npc->vocalFx.get();
  if (!followSnds.empty() && voice != nullptr && PlayerPref::IsSoundOn) {
    const int pick = engine().random().range(0, static_cast<int>(followSnds.size()));
    if (const AudioClipPtr& line = followSnds[static_cast<size_t>(pick)]) {
      voice->clip = line;
      voice->volume = followVol;
      voice->pitch = engine().random().range(kLinePitchMin, 1.0f);
      voice->spatialBlend = 1;
      voice->Play();
    }
  }
  if (MoveTrigger* next = nextMoveTrigger.get()) {
    next->activate();
  }
  npc->followed = true;
  moved = true;
}

void MoveTrigger::update() {
  if (!moved || rotated) {
    return;
  }
  AI* npc = npcToMove.get();
  SceneObject* goal = movePosition.get();
  if (npc == nullptr || goal == nullptr) {
    return;
  }
  const float distance = glm::length(npc->transform().position() - goal->transform().position());
  if (distance >= npc->pickNextDestDist) {
    return;
  }
  // Arrival closes the link: the character is turned toward the player's position as read now,
  // followed is released for the next link, and rotated keeps this from running twice.
  npc->cancelRotate = false;
  const CameraControl* rig = CameraControl::main(engine());
  if (SceneObject* player = rig != nullptr ? rig->playerObj.get() : nullptr) {
    npc->startSequence(npc->RotateTowards(player->transform().position(), kFaceTurnSpeed,
                                          kFaceTurnSeconds, false));
  }
  npc->followed = false;
  rotated = true;
  object().setActive(false);
}

}  // namespace rl
