#pragma once

#include "platform/core/Component.h"

namespace rl {

class GP_manager;
class Transform;

/// The player's hit points: damage (with the body armour's protection), healing and
/// death, each change mirrored to the mission manager's health bar.
class FPSPlayer : public Component {
 public:
  static constexpr const char* kTypeName = "FPSPlayer";

  /// Current health, kept within 0..100.
  float hitPoints = 100;
  /// Upper bound of a heal before the 0..100 clamp.
  float maximumHitPoints = 200;
  /// When false, damage to a player at or below 1 hit point forces them to 0.
  bool showHpUnderZero = true;
  /// Damage is taken (effects) but hit points do not drop.
  bool invulnerable = false;
  bool crosshairEnabled = true;
  /// Time of the last damage.
  float timeLastDamaged = 0;
  /// The player is aiming (the zoom control); read by the aiming and the weapons.
  bool zoomed = false;
  /// A melee block is in progress.
  bool blockState = false;
  bool bulletTimeActive = false;
  /// A level restart is under way.
  bool restarting = false;
  /// Deadzone aiming, and the reticle following the aim point.
  bool dzAiming = false;
  bool raycastCrosshair = false;
  /// The mission manager, or none outside a mission.
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("hitPoints", hitPoints);
    v("maximumHitPoints", maximumHitPoints);
    v("showHpUnderZero", showHpUnderZero);
    v("invulnerable", invulnerable);
    v("crosshairEnabled", crosshairEnabled);
  }

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", static_cast<void (FPSPlayer::*)(float)>(&FPSPlayer::ApplyDamage));
    m("HealPlayer", static_cast<void (FPSPlayer::*)(float)>(&FPSPlayer::HealPlayer));
    m("Die", &FPSPlayer::Die);
    m("gameover", &FPSPlayer::gameover);
  }

  void start() override;

  void ApplyDamage(float damage) { ApplyDamage(damage, nullptr, false); }
  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack);
  void HealPlayer(float healAmt) { HealPlayer(healAmt, false); }
  void HealPlayer(float healAmt, bool isHungryThirsty);
  /// Starts the death: the mission is over at once, the game-over step follows after 1 s.
  void Die();
  void gameover();

 private:
  void reportHealth();
};

}  // namespace rl
