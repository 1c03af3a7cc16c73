#include "enemies/ElevatorCrushCollider.h"

#include "enemies/HazardVictims.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "player/FPSPlayer.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The player must have been out of the volume this long after a crush to be crushed again.
constexpr float kRearmAfter = 1;
/// The squish: volume, blend, pitch, nearest and farthest distance.
constexpr float kSquishVolume = 0.75f;
constexpr float kSquishMaxDistance = 500;

}  // namespace

void ElevatorCrushCollider::onTriggerEnter(Collider& other) {
  FPSPlayer* player = HazardVictims::playerOf(other, HazardVictims::scenePlayer(engine()));
  if (player == nullptr || fxPlayed) {
    return;
  }
  // Armour soaks a hit; it does not save the player here, and is lost with him.
  PlayerPref::IsPickArmor = false;
  player->ApplyDamage(player->maximumHitPoints + 1, nullptr, false);
  if (squishSnd && PlayerPref::IsSoundOn) {
    PlayAudioAtPos::PlayClipAt(engine(), squishSnd, player->transform().position(), kSquishVolume,
                               1, 1, 1, kSquishMaxDistance);
  }
  crushTime = static_cast<float>(engine().time().time);
  fxPlayed = true;
}

void ElevatorCrushCollider::onTriggerExit(Collider& other) {
  if (HazardVictims::playerOf(other, HazardVictims::scenePlayer(engine())) == nullptr) {
    return;
  }
  if (static_cast<float>(engine().time().time) - crushTime > kRearmAfter) {
    fxPlayed = false;
  }
}

}  // namespace rl
