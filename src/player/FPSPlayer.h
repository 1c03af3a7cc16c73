#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace rl {

class AudioSource;
class CameraControl;
class FPSRigidBodyWalker;
class GP_manager;
class Image;
class InputControl;
class Ironsights;
class PlayerWeapons;
class Transform;
class WeaponBehavior;

/// Two physics layers whose contacts the player switches off when it starts.
struct IgnoredLayerPair {
  int layerA = 0;
  int layerB = 0;

  template <class V>
  void fields(V& v) {
    v("layerA", layerA);
    v("layerB", layerB);
  }
};

/// The player's vitals on "FPS Player": hit points, damage from every source (with the body
/// armour's protection and the melee block), healing, pain and death, each change of hit
/// points mirrored to the mission manager's health bar; bullet time; aiming from the zoom
/// control (the "Sniper" opens the mission's scope); the crosshair and hit marker; the use
/// ray that collects pick-ups; regeneration, hunger and thirst; its own pause and menu.
///
/// Its siblings (InputControl, FPSRigidBodyWalker, Ironsights, the AudioSources) and the
/// weapon holder (the main camera rig's weaponObj, with its PlayerWeapons) are looked up
/// when needed; each step a missing one belongs to is skipped.
class FPSPlayer : public Component {
 public:
  static constexpr const char* kTypeName = "FPSPlayer";

  // ---- designer fields: health ----
  /// Current health, kept within 0..100.
  float hitPoints = 100;
  /// Upper bound of a heal before the 0..100 clamp.
  float maximumHitPoints = 200;
  /// When false, the player's health text is switched off at start.
  bool showHealth = true;
  /// Read by the weapons to hide their ammunition text.
  bool showAmmo = true;
  /// When false, damage to a player at or below 1 hit point forces them to 0.
  bool showHpUnderZero = true;
  /// Damage is taken (effects) but hit points do not drop.
  bool invulnerable = false;
  bool regenerateHealth = false;
  /// Regeneration stops at this many hit points.
  float maxRegenHealth = 100;
  /// Seconds after the last damage before regeneration starts.
  float healthRegenDelay = 7;
  /// Hit points per second of regeneration.
  float healthRegenRate = 25;
  // ---- designer fields: hunger and thirst ----
  bool usePlayerHunger = false;
  bool usePlayerThirst = false;
  float maxHungerPoints = 100;
  float maxThirstPoints = 100;
  /// Seconds per point the meter rises.
  float hungerInterval = 7;
  float thirstInterval = 7;
  /// Seconds between damage ticks once a meter is full.
  float starveInterval = 3;
  float thirstDmgInterval = 3;
  /// Amount given to HealPlayer per tick (negative hurts).
  float starveDmgAmt = -5;
  float thirstDmgAmt = -5;
  // ---- designer fields: bullet time ----
  bool allowBulletTime = true;
  /// Time scale bullet time eases to.
  float bulletTimeSpeed = 0.35f;
  /// Movement multiplier given to the walker in bullet time (at least 1).
  float sloMoMoveSpeed = 2;
  // ---- designer fields: pain and death ----
  /// Tint of the pain flash; its alpha is replaced by the damage's size.
  Color PainColor{0.221f, 0, 0, 0.44f};
  /// Sprite of the pain flash; empty shows the plain colour.
  std::string painTexture;
  AudioClipPtr painLittle;
  AudioClipPtr painBig;
  AudioClipPtr painDrown;
  AudioClipPtr die;
  AudioClipPtr dieDrown;
  AudioClipPtr enterBulletTimeFx;
  AudioClipPtr exitBulletTimeFx;
  AudioClipPtr hitMarker;
  // ---- designer fields: crosshair, use ray and displays ----
  bool crosshairEnabled = true;
  /// The reticle follows the point the weapon aims at.
  bool raycastCrosshair = false;
  /// Length of the use ray (the walker's height modifier is added).
  float reachDistance = 2.1f;
  /// Layers the use and crosshair rays hit (scenery and characters' hit locations).
  int rayMask = (1 << 0) | (1 << 13);
  /// Sprites of the aiming reticle, the pick-up reticle and the hit marker.
  std::string aimingReticle;
  std::string pickupReticle;
  std::string hitMarkerSprite;
  /// Reticle and hit-marker side as a share of the screen width.
  float reticleSize = 0.04f;
  /// Where the health text sits, as a fraction of the screen (0,0 bottom-left).
  Vec2 healthTextAnchor{0.08f, 0.06f};
  /// The scene's own health figure (a mission's HUD text). When set, the player writes its
  /// hit points there instead of making a text of its own, and takes its colour as normal.
  Ref<Text> healthDisplay;
  Color healthTextColor{1, 1, 1, 1};
  /// Help shown and hidden by the help control; empty makes no help text.
  std::string helpText;
  /// The in-game menu the menu control shows and hides; none leaves it to the scene.
  Ref<SceneObject> menuObj;
  /// Layer pairs whose contacts are switched off at start: the player's body against
  /// itself and its parts, the weapon against the world the weapon camera draws it in,
  /// and ejected shells (layer 9) against the player's body, its parts and its lean
  /// collider, so the cases fall past the player.
  std::vector<IgnoredLayerPair> ignoredLayerPairs{{11, 12}, {12, 12}, {8, 2},  {8, 13}, {8, 12},
                                                  {8, 11},  {8, 10},  {9, 11}, {9, 12}, {9, 20}};
  /// At start the player's parent object hands its children to the top of the scene and
  /// is removed (a placed rig of several objects comes apart into its parts).
  bool releaseParentAtStart = true;

  // ---- state ----
  /// Time of the last damage.
  float timeLastDamaged = 0;
  float hungerPoints = 0;
  float thirstPoints = 0;
  bool bulletTimeActive = false;
  /// Earliest time of the next pain sound.
  float gotHitTimer = -1;
  /// The player is aiming (the zoom control); read by the aiming and the weapons.
  bool zoomed = false;
  /// Times of the last zoom press and release.
  float zoomStart = -2;
  float zoomEnd = 0;
  /// Hold time that separates a tap of the zoom control from a hold (from the aiming mode).
  float zoomDelay = 0.4f;
  /// A melee block is in progress.
  bool blockState = false;
  /// Time of the last hit by the player's weapon, and whether its marker shows.
  float hitTime = -10;
  bool hitMarkerState = false;
  /// A level restart is under way.
  bool restarting = false;
  bool paused = false;
  bool menuDisplayed = false;
  /// Deadzone aiming.
  bool dzAiming = false;
  /// The mission manager, or none outside a mission.
  Ref<GP_manager> Ob_GPmanaer;
  /// The player's own displays, made at start.
  Ref<Text> healthText;
  Ref<Text> helpGuiText;
  Ref<Image> reticle;
  Ref<Image> hitMarkerImage;
  Color reticleColor{1, 1, 1, 0};
  Color pickupReticleColor{1, 1, 1, 0.5f};

  template <class V>
  void fields(V& v) {
    v("hitPoints", hitPoints);
    v("maximumHitPoints", maximumHitPoints);
    v("showHealth", showHealth);
    v("showAmmo", showAmmo);
    v("showHpUnderZero", showHpUnderZero);
    v("invulnerable", invulnerable);
    v("regenerateHealth", regenerateHealth);
    v("maxRegenHealth", maxRegenHealth);
    v("healthRegenDelay", healthRegenDelay);
    v("healthRegenRate", healthRegenRate);
    v("timeLastDamaged", timeLastDamaged);
    v("usePlayerHunger", usePlayerHunger);
    v("usePlayerThirst", usePlayerThirst);
    v("maxHungerPoints", maxHungerPoints);
    v("maxThirstPoints", maxThirstPoints);
    v("hungerInterval", hungerInterval);
    v("thirstInterval", thirstInterval);
    v("starveInterval", starveInterval);
    v("thirstDmgInterval", thirstDmgInterval);
    v("starveDmgAmt", starveDmgAmt);
    v("thirstDmgAmt", thirstDmgAmt);
    v("allowBulletTime", allowBulletTime);
    v("bulletTimeSpeed", bulletTimeSpeed);
    v("sloMoMoveSpeed", sloMoMoveSpeed);
    v("bulletTimeActive", bulletTimeActive);
    v("gotHitTimer", gotHitTimer);
    v("PainColor", PainColor);
    v("painTexture", painTexture);
    v("painLittle", painLittle);
    v("painBig", painBig);
    v("painDrown", painDrown);
    v("die", die);
    v("dieDrown", dieDrown);
    v("enterBulletTimeFx", enterBulletTimeFx);
    v("exitBulletTimeFx", exitBulletTimeFx);
    v("hitMarker", hitMarker);
    v("zoomed", zoomed);
    v("zoomStart", zoomStart);
    v("zoomEnd", zoomEnd);
    v("zoomDelay", zoomDelay);
    v("blockState", blockState);
    v("crosshairEnabled", crosshairEnabled);
    v("raycastCrosshair", raycastCrosshair);
    v("reachDistance", reachDistance);
    v("rayMask", rayMask);
    v("hitTime", hitTime);
    v("hitMarkerState", hitMarkerState);
    v("restarting", restarting);
    v("paused", paused);
    v("menuDisplayed", menuDisplayed);
    v("aimingReticle", aimingReticle);
    v("pickupReticle", pickupReticle);
    v("hitMarkerSprite", hitMarkerSprite);
    v("reticleSize", reticleSize);
    v("healthTextAnchor", healthTextAnchor);
    v("healthTextColor", healthTextColor);
    v("healthDisplay", healthDisplay);
    v("helpText", helpText);
    v("menuObj", menuObj);
    v("ignoredLayerPairs", ignoredLayerPairs);
    v("releaseParentAtStart", releaseParentAtStart);
  }

  template <class M>
  static void methods(M& m) {
    m("ApplyDamage", static_cast<void (FPSPlayer::*)(float)>(&FPSPlayer::ApplyDamage));
    m("ApplyDamagePacked", &FPSPlayer::ApplyDamagePacked);
    m("HealPlayer", static_cast<void (FPSPlayer::*)(float)>(&FPSPlayer::HealPlayer));
    m("Die", &FPSPlayer::Die);
    m("gameover", &FPSPlayer::gameover);
    m("RestartMap", &FPSPlayer::RestartMap);
    m("ActivateBulletTime", &FPSPlayer::ActivateBulletTime);
    m("UpdateHitTime", &FPSPlayer::UpdateHitTime);
    m("UpdateHitmarker", &FPSPlayer::UpdateHitmarker);
    m("UpdateReticle", &FPSPlayer::UpdateReticle);
    m("UpdateHunger", &FPSPlayer::UpdateHunger);
    m("UpdateThirst", &FPSPlayer::UpdateThirst);
  }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void ApplyDamage(float damage) { ApplyDamage(damage, nullptr, false); }
  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack);
  /// Damage sent as a message, its three values packed in one text:
  /// "DAMAGE|ATTACKER|MELEE" — a number, the attacker's object path (empty for none) and
  /// "true"/"false" (or 1/0); the last two may be left out ("12.5" is 12.5 damage from no
  /// one, not melee). A text that does not read so is logged and does no damage.
  void ApplyDamagePacked(std::string packed);
  void HealPlayer(float healAmt) { HealPlayer(healAmt, false); }
  void HealPlayer(float healAmt, bool isHungryThirsty);
  /// Starts the death: the mission is over at once, the game-over step follows after 1 s.
  void Die();
  void gameover();
  /// Fades to black over 2 s, then loads the current level again.
  void RestartMap();
  /// Keeps bullet time on for `duration` seconds of game time (nothing when it is on).
  void ActivateBulletTime(float duration);
  /// A hit by the player's weapon: the hit marker shows.
  void UpdateHitTime();
  /// Shows the hit marker for 0.3 s after a hit by a gun; called every frame.
  void UpdateHitmarker();
  /// True: the aiming reticle and colour; false: the pick-up reticle and colour.
  void UpdateReticle(bool reticleType);
  void UpdateHunger(float amount);
  void UpdateThirst(float amount);

  /// The physics step bullet time scales (the engine's step when the player started).
  float baseFixedStep() const { return baseFixedStep_; }

 private:
  // Siblings and the weapon in hand, looked up when needed (null when missing).
  InputControl* input() const;
  FPSRigidBodyWalker* walker() const;
  Ironsights* aiming() const;
  CameraControl* cameraRig() const;
  WeaponBehavior* currentWeapon() const;
  AudioSource* effectsSource() const;
  AudioSource* hitMarkerSource() const;

  void reportHealth();
  void showHealthText();
  void makeDisplays();
  void playEffect(const AudioClipPtr& clip);
  void painFlash(const Color& color);
  void stopWalker();
  void setZoomed(bool on);
  void sniperZoomOut();
  /// The scope's own crosshair object off (after every Sniper zoom change).
  void hideManagersCrosshair();

  void updatePauseAndMenu();
  void updateBulletTime();
  void updateZoom();
  void updateCrosshair();
  void updateUseRay();
  void updateVitals();
  Sequence bulletTimeFor(float duration);
  Sequence restart();

  float baseFixedStep_ = 0.02f;
  float timeScaleBeforePause_ = 1;
  bool enterFxPlayed_ = false;
  bool exitFxPlayed_ = true;
  bool zoomPressState_ = false;
  float lastHungerTime_ = 0;
  float lastThirstTime_ = 0;
  float lastStarveTime_ = 0;
  float lastThirstDmgTime_ = 0;
  bool usePressed_ = false;
  float usePressTime_ = -10;
  Ref<SceneObject> usePressObject_;
  /// When use last sent the following companions somewhere.
  float moveOrderTime_ = -10;
  bool pickupReticleShown_ = false;
  // The effects source and the hit marker's, found at start.
  Ref<AudioSource> otherfx_;
  Ref<AudioSource> hitmarkfx_;
  Ref<SceneObject> hud_;
};

}  // namespace rl
