#include "player/FPSPlayer.h"

#include <algorithm>

#include "mission/GP_manager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "state/PlayerPref.h"

namespace rl {

void FPSPlayer::start() {
  hitPoints = std::clamp(hitPoints, 0.0f, 100.0f);
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find("GP_Manager")) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
  reportHealth();
  engine().time().timeScale = 1;
  if (Ob_GPmanaer) {
    if (crosshairEnabled) {
      Ob_GPmanaer->CrossHairShow();
    } else {
      Ob_GPmanaer->CrossHairHide();
    }
  }
}

void FPSPlayer::ApplyDamage(float damage, Transform* /*attacker*/, bool /*isMeleeAttack*/) {
  // A body armour put on soaks the first hit, which starts its protection period; every
  // hit during the period is ignored.
  if (PlayerPref::IsPickArmor) {
    if (!PlayerPref::IsStartArmor) {
      if (Ob_GPmanaer) {
        Ob_GPmanaer->StartArmor();
      }
      PlayerPref::IsStartArmor = true;
    }
    return;
  }
  if (hitPoints < 1) {
    if (!showHpUnderZero) {
      hitPoints = 0;
    }
    return;
  }

  timeLastDamaged = static_cast<float>(engine().time().time);
  if (!invulnerable) {
    hitPoints -= damage;
  }
  reportHealth();

  if (hitPoints < 1) {
    engine().send(object(), "Die");
  }
}

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
  if (hitPoints < 1) {
    return;
  }
  if (hitPoints + healAmt > maximumHitPoints) {
    hitPoints = maximumHitPoints;
  } else if (healAmt >= 0 || isHungryThirsty) {
    hitPoints += healAmt;
  } else {
    ApplyDamage(-healAmt);
  }
  hitPoints = std::clamp(hitPoints, 0.0f, 100.0f);
  reportHealth();
}

void FPSPlayer::Die() {
  PlayerPref::IsGameOver = true;
  callLater("gameover", 1);
}

void FPSPlayer::gameover() {
  if (Camera* mainCamera = Camera::main(engine())) {
    if (ImageEffect* tint = mainCamera->object().component<ImageEffect>()) {
      tint->setEnabled(true);
    }
  }
  if (Ob_GPmanaer) {
    Ob_GPmanaer->GameOver();
  }
}

void FPSPlayer::reportHealth() {
  if (Ob_GPmanaer) {
    Ob_GPmanaer->Health(hitPoints);
  }
}

}  // namespace rl
