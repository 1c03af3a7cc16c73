/*
 * Keeps the player's health, meters, time scale, aim and on-screen displays, and turns the input
 * into use presses and orders to companions. start() finds the mission manager and audio sources
 * and builds the displays that the later methods write to. Damage and healing meet in hitPoints,
 * which is then shown and reported to the manager; falling below 1 leads to the "Die" message and,
 * a second later, to gameover(). Each frame update() runs its steps in a fixed order, because
 * pause, slow motion and aiming change the time scale and flags that later steps read. Most
 * helpers are looked up on use and may be missing.
 */
#include "player/FPSPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "enemies/AI.h"
#include "enemies/AmmoPickup.h"
#include "enemies/HealthPickup.h"
#include "enemies/LocationDamage.h"
#include "enemies/NPCRegistry.h"
#include "mission/GP_manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "state/GameLayers.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

/// The gun whose aim opens the mission's scope view.
constexpr const char* kScopedGunName = "Sniper";
constexpr const char* kUsableTag = "Usable";
/// Physics layer of the characters' hit locations.
constexpr int kHitLocationLayer = GameLayers::kCharacterHit;
// A companions' move order counts only when the ray first meets an object on this layer.
constexpr int kSceneryLayer = GameLayers::kScenery;
/// The companions' move order reaches ground this far away, at most once this often.
constexpr float kMoveOrderReach = 500;
constexpr float kMoveOrderSeconds = 0.5f;
// The registry's object is found by this exact name, so renaming it in the scene stops move
// orders.
constexpr const char* kNpcManagerName = "NPC Manager";
/// Seconds the level fades take, in and out.
constexpr float kLevelFadeSeconds = 2;
constexpr Color kLevelFadeColor{0, 0, 0, 1};
/// Seconds of the pain flash.
constexpr float kPainFlashSeconds = 0.75f;
/// Seconds the hit marker shows after a hit.
constexpr float kHitMarkerSeconds = 0.3f;
/// A use press this short (and on the same object) uses it.
constexpr float kUsePressSeconds = 0.4f;
/// No use ray this soon after a sprint ended.
constexpr float kUseAfterSprintSeconds = 0.4f;
/// Reach of the crosshair's ray, and the aim point on a miss.
constexpr float kCrosshairRayLength = 100;
// With nothing hit, a point this far along the aim is projected instead, so the crosshair keeps a
// target.
constexpr float kCrosshairMissDistance = 2000;
/// Pain-sound thresholds: a blow above this much damage, or hit points below the other.
constexpr float kBigPainDamage = 30;
// Compared after the blow has been taken off: 45 hit points and a blow of 10 leave 35, which plays
// the big sound although the blow itself is small.
constexpr float kBigPainHitPoints = 40;
/// Health text colours at or below these hit points.
constexpr float kRedHealth = 25;
constexpr float kYellowHealth = 40;
const Color kRed{1, 0, 0, 1};
const Color kYellow{1, 1, 0, 1};
/// Order of the player's displays among the canvases (above the mission's, below fades).
constexpr int kPlayerHudOrder = 100;

// Reads an optional flag. Empty text counts as false, so a packed message may leave the part out;
// any other unknown text returns false and leaves `out` untouched.
bool readPackedBool(std::string_view text, bool& out) {
  if (text.empty() || text == "false" || text == "0") {
    out = false;
    return true;
  }
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  return false;
}

// Both anchors sit on one point, so sizeDelta is the real size rather than a margin, and
// anchoredPosition is the offset of the rectangle's centre from that point. updateCrosshair()
// relies on both.
RectTransform& centredRect(SceneObject& object, const Vec2& anchor, const Vec2& size) {
  RectTransform& rect = object.addComponent<RectTransform>();
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = Vec2{0.5f, 0.5f};
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

// ---------------------------------------------------------------- lookups

InputControl* FPSPlayer::input() const {
  return object().component<InputControl>();
}

FPSRigidBodyWalker* FPSPlayer::walker() const {
  return object().component<FPSRigidBodyWalker>();
}

Ironsights* FPSPlayer::aiming() const {
  return object().component<Ironsights>();
}

CameraControl* FPSPlayer::cameraRig() const {
  return CameraControl::main(engine());
}

// Null without a camera rig or with empty hands; callers must test it.
WeaponBehavior* FPSPlayer::currentWeapon() const {
  const CameraControl* rig = cameraRig();
  return rig ? rig->weaponInHand() : nullptr;
}

// Null before start() has run and on an object without audio sources.
AudioSource* FPSPlayer::effectsSource() const {
  return otherfx_.get();
}

AudioSource* FPSPlayer::hitMarkerSource() const {
  return hitmarkfx_.get();
}

// ---------------------------------------------------------------- start

void FPSPlayer::awake() {
  // The level begins in black from the first frame drawn after it is built, before any
  // component of it has started.
  engine()
      .createObject("LevelFade")
      .addComponent<LevelLoadFade>()
      .FadeAndLoadLevel(kLevelFadeColor, kLevelFadeSeconds, true);
}

// The order matters: the manager must be found before health is reported, and the displays and
// their colours must exist before the reticle and health text are set.
void FPSPlayer::start() {
  // The range is 0..100 whatever maximumHitPoints holds; HealPlayer() ends with the same clamp.
  hitPoints = std::clamp(hitPoints, 0.0f, 100.0f);
  if (PlayerPref::is_apply_chang) {
    if (SceneObject* manager = engine().find("GP_Manager")) {
      Ob_GPmanaer = manager->component<GP_manager>();
    }
  }
  reportHealth();
  if (releaseParentAtStart) {
    if (SceneObject* rigRoot = object().parent()) {
      // The list is a copy, so detaching children cannot disturb the loop. They are detached
      // before the root is destroyed, because this object is one of them.
      std::vector<Transform*> children = rigRoot->transform().children();
      for (Transform* child : children) {
        child->setParent(nullptr);
      }
      engine().destroy(*rigRoot);
    }
  }

  // The first source plays the effects, the second the hit marker; both flat.
  const std::vector<AudioSource*> sources = object().components<AudioSource>();
  otherfx_ = sources.empty() ? nullptr : sources[0];
  // With a single source the hit marker still shows but makes no sound.
  hitmarkfx_ = sources.size() < 2 ? nullptr : sources[1];
  for (AudioSource* source : sources) {
    source->spatialBlend = 0;
  }
  Time& time = engine().time();
  time.timeScale = 1;
  // The step that belongs to time scale 1. updateBulletTime() derives the slowed step from it.
  baseFixedStep_ = time.fixedDeltaTime;
  if (Physics* physics = engine().service<Physics>()) {
    for (const IgnoredLayerPair& pair : ignoredLayerPairs) {
      // A pair out of range is reported and skipped; the pairs after it still apply.
      if (pair.layerA < 0 || pair.layerA > 31 || pair.layerB < 0 || pair.layerB > 31) {
        Log::warning("FPSPlayer on {}: ignoredLayerPairs names layers {} and {}; layers are 0..31",
                     object().path(), pair.layerA, pair.layerB);
        continue;
      }
      physics->ignoreLayerCollision(pair.layerA, pair.layerB);
    }
  }

  makeDisplays();
  if (Image* hit = hitMarkerImage.get()) {
    hit->object().setActive(false);
  }
  // The aiming reticle is fully transparent and the pick-up reticle half transparent.
  // UpdateReticle() copies these colours into the image, so they are set before its first call.
  reticleColor.a = 0;
  pickupReticleColor.a = 0.5f;
  UpdateReticle(true);

  if (Ob_GPmanaer) {
    if (crosshairEnabled) {
      Ob_GPmanaer->CrossHairShow();
    } else {
      Ob_GPmanaer->CrossHairHide();
    }
  }
  showHealthText();
  // Hiding only deactivates the label's object; showHealthText() keeps writing to it.
  if (healthText && !showHealth) {
    healthText->object().setActive(false);
  }
  const float now = static_cast<float>(time.time);
  // All four timers start from now. From zero, a level begun late in game time would raise both
  // meters in its first frame.
  lastHungerTime_ = lastThirstTime_ = lastStarveTime_ = lastThirstDmgTime_ = now;
}

// Builds the displays on a canvas of their own. Apart from the health text, which the scene may
// supply, they are made here and kept in fields for the per-frame methods.
void FPSPlayer::makeDisplays() {
  SceneObject& hud = engine().createObject("Player HUD");
  hud_ = &hud;
  Canvas& canvas = hud.addComponent<Canvas>();
  canvas.sortingOrder = kPlayerHudOrder;
  // The displays take no pointer input, so they do not cover buttons on canvases below.
  canvas.raycasterEnabled = false;

  if (Text* scenes = healthDisplay.get()) {
    healthText = scenes;
    // The scene label's own colour becomes the normal health colour, to which showHealthText()
    // returns after red or yellow. The help text below takes it too.
    healthTextColor = scenes->color;
  } else {
    SceneObject& health = engine().createObject("Health", &hud);
    centredRect(health, healthTextAnchor, Vec2{120, 40});
    Text& healthLabel = health.addComponent<Text>();
    healthLabel.color = healthTextColor;
    healthLabel.fontSize = 28;
    healthLabel.alignment = Text::Alignment::MiddleCenter;
    healthText = &healthLabel;
  }

  // Without help text no label is made, and the help key then does nothing.
  if (!helpText.empty()) {
    SceneObject& help = engine().createObject("Help", &hud);
    centredRect(help, Vec2{0.5f, 0.5f}, Vec2{400, 200});
    Text& helpLabel = help.addComponent<Text>();
    helpLabel.text = helpText;
    helpLabel.color = healthTextColor;
    helpGuiText = &helpLabel;
    help.setActive(false);
  }

  const Vec2 centre{0.5f, 0.5f};
  SceneObject& cross = engine().createObject("Reticle", &hud);
  centredRect(cross, centre, Vec2{32, 32});
  Image& crossImage = cross.addComponent<Image>();
  crossImage.raycastTarget = false;
  reticle = &crossImage;

  SceneObject& marker = engine().createObject("HitMarker", &hud);
  centredRect(marker, centre, Vec2{32, 32});
  Image& markerImage = marker.addComponent<Image>();
  markerImage.sprite = hitMarkerSprite;
  markerImage.raycastTarget = false;
  hitMarkerImage = &markerImage;
}

// The canvas is created without the player as parent, so it has to be destroyed explicitly. A
// health label supplied by the scene is not part of it and stays.
void FPSPlayer::onDestroy() {
  if (SceneObject* hud = hud_.get()) {
    engine().destroy(*hud);
  }
}

// ---------------------------------------------------------------- damage and healing

void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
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
  // A dead player takes no more damage and sends no second "Die". A negative count is kept if it
  // is meant to be shown.
  if (hitPoints < 1) {
    if (!showHpUnderZero) {
      hitPoints = 0;
    }
    return;
  }

  const double now = engine().time().time;
  WeaponBehavior* weapon = currentWeapon();
  bool blocked = false;
  // Blocking needs a known attacker to measure the angle to, a raised weapon that blocks by
  // aiming, and a moment outside its fire interval. Damage from no one, as HealPlayer() passes on,
  // therefore cannot be blocked.
  if (attacker && weapon && weapon->zoomIsBlock && weapon->blockDefenseAmt > 0 && zoomed &&
      !weapon->inFireInterval(now) && (!weapon->onlyBlockMelee || isMeleeAttack)) {
    const Vec3 toAttacker = attacker->position() - transform().position();
    const float length = glm::length(toAttacker);
    // The cosine of the angle between the view of the body and the attacker: 1 straight ahead, 0
    // at the side, -1 behind. A blockCoverage of 0.5 blocks up to 60 degrees to either side. An
    // attacker at the very same position counts as ahead, which also avoids a division by zero.
    const float blockAngle =
        length > 0 ? glm::dot(transform().forward(), toAttacker / length) : 1.0f;
    if (blockAngle > weapon->blockCoverage) {
      blocked = true;
      playEffect(weapon->blockSound);
      if (SceneObject* sparks = weapon->blockParticles.get()) {
        if (Camera* mainCamera = Camera::main(engine())) {
          // First person: the sparks sit blockParticlesPos in front of the camera (a
          // third-person camera's distance comes with the camera rig's orbit).
          const Transform& view = mainCamera->transform();
          sparks->transform().setPosition(view.position() +
                                          view.forward() * weapon->blockParticlesPos);
        }
        for (ParticleSystem* system : sparks->componentsInChildren<ParticleSystem>()) {
          // The rate serves as the number of particles in one burst, with the fraction cut off.
          system->Emit(static_cast<int>(system->emissionRate));
        }
      }
      blockState = true;
      // A blockDefenseAmt of 0.8 lets 4 of 20 damage through, so a blocked hit can still kill.
      damage *= 1 - weapon->blockDefenseAmt;
    }
  }

  // Stamped even for an invulnerable player or a blocked hit, so either holds back regeneration.
  timeLastDamaged = static_cast<float>(now);
  if (!invulnerable) {
    hitPoints -= damage;
  }
  showHealthText();
  reportHealth();

  if (!blocked) {
    Color flash = PainColor;
    // The flash grows with the blow: 2 damage gives an alpha of 0.4, and 5 damage already reaches
    // full strength.
    flash.a = damage / 5;
    painFlash(flash);
  }

  // At most one pain sound per 0.5 to 0.75 seconds. Hits in between still hurt and flash, but are
  // silent, so rapid fire does not pile up sounds.
  if (now > gotHitTimer) {
    FPSRigidBodyWalker* legs = walker();
    if (legs && legs->holdingBreath) {
      playEffect(painDrown);
    } else if (!blocked && painBig && painLittle) {
      playEffect(damage > kBigPainDamage || hitPoints < kBigPainHitPoints ? painBig : painLittle);
    }
    gotHitTimer = static_cast<float>(now) + engine().random().range(0.5f, 0.75f);
  }

  if (weapon && weapon->zoomIsBlock) {
    // Applies to any hit taken with such a weapon, blocked or not. When the aim is dropped, a
    // blockState set above stays on for updateZoom(), which ends the press under way and clears
    // it.
    if (weapon->hitCancelsBlock) {
      zoomed = false;
    } else {
      blockState = false;
    }
  }

  // Death begins below 1, not at 0, so a remainder of 0.6 is dead. The health guards elsewhere use
  // the same limit.
  if (hitPoints < 1) {
    engine().send(object(), "Die");
  }
}

// Splits the text at its bars into at most three parts and hands them to ApplyDamage(). "12.5"
// alone is valid: the missing parts stay empty and mean no attacker and no melee. The whole text
// is checked before any damage is done.
void FPSPlayer::ApplyDamagePacked(std::string packed) {
  std::string_view parts[3];
  size_t count = 0;
  size_t from = 0;
  while (count < 3) {
    const size_t bar = packed.find('|', from);
    parts[count++] = std::string_view(packed).substr(from, bar - from);
    if (bar == std::string::npos) {
      // One past the end marks that no text is left, which sets it apart from a text ending in a
      // bar.
      from = packed.size() + 1;
      break;
    }
    from = bar + 1;
  }
  // True if a third bar was found. For "5||true|", 8 characters long, `from` ends at 8 and is not
  // past the size, so even an empty fourth part is refused.
  const bool extra = from <= packed.size();
  float damage = 0;
  const std::string_view amount = parts[0];
  // The number must fill the whole part: a leading space, a plus sign or a trailing unit fails.
  // "inf" and "nan" do parse, hence the separate finite check below.
  const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), damage);
  bool melee = false;
  if (extra || amount.empty() || error != std::errc{} || end != amount.data() + amount.size() ||
      !std::isfinite(damage) || !readPackedBool(parts[2], melee)) {
    Log::warning(
        "FPSPlayer on {}: packed damage \"{}\" is not \"DAMAGE|ATTACKER|MELEE\"; no damage taken",
        object().path(), packed);
    return;
  }
  Transform* attacker = nullptr;
  if (!parts[1].empty()) {
    SceneObject* found = engine().find(parts[1]);
    // The damage still counts when the attacker is gone; it merely cannot be blocked.
    if (!found) {
      Log::warning(
          "FPSPlayer on {}: packed damage names attacker \"{}\", which is not there; "
          "taken as from no one",
          object().path(), parts[1]);
    } else {
      attacker = &found->transform();
    }
  }
  ApplyDamage(damage, attacker, melee);
}

// Raises or lowers hit points. A negative amount from hunger or thirst is subtracted directly,
// past armour, blocking and pain sounds, and the caller must then send "Die" itself. Any other
// negative amount becomes ordinary damage: -10 calls ApplyDamage() with 10.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
  if (hitPoints < 1) {
    return;
  }
  if (hitPoints + healAmt > maximumHitPoints) {
    hitPoints = maximumHitPoints;
  } else if (healAmt >= 0 || isHungryThirsty) {
    hitPoints += healAmt;
  } else {
    ApplyDamage(-healAmt, nullptr, false);
  }
  hitPoints = std::clamp(hitPoints, 0.0f, 100.0f);
  showHealthText();
  reportHealth();
}

void FPSPlayer::reportHealth() {
  if (Ob_GPmanaer) {
    Ob_GPmanaer->Health(hitPoints);
  }
}

void FPSPlayer::showHealthText() {
  Text* label = healthText.get();
  if (!label) {
    return;
  }
  // Halves go to the even number.
  label->text = std::to_string(static_cast<long long>(std::nearbyint(hitPoints)));
  // Colours go by the exact value, not the rounded text: 25.3 reads "25" but is yellow, and 40.4
  // reads "40" in the normal colour.
  if (hitPoints <= kRedHealth) {
    label->color = kRed;
  } else if (hitPoints <= kYellowHealth) {
    label->color = kYellow;
  } else {
    label->color = healthTextColor;
  }
}

void FPSPlayer::playEffect(const AudioClipPtr& clip) {
  // The sound setting is read on each call, so changing it takes effect with the next effect.
  if (!clip || !PlayerPref::IsSoundOn) {
    return;
  }
  if (AudioSource* source = effectsSource()) {
    source->PlayOneShot(clip);
  }
}

void FPSPlayer::painFlash(const Color& color) {
  // A fresh object per flash, so a new hit does not disturb one still fading.
  SceneObject& flash = engine().createObject("PainFade");
  flash.addComponent<PainFade>().FadeIn(color, painTexture, kPainFlashSeconds);
}

// ---------------------------------------------------------------- death and restart

void FPSPlayer::stopWalker() {
  if (FPSRigidBodyWalker* legs = walker()) {
    legs->stopMoving();
  }
}

void FPSPlayer::Die() {
  // Lets updateBulletTime() ease a slowed game back to normal speed while the death plays out.
  bulletTimeActive = false;
  FPSRigidBodyWalker* legs = walker();
  playEffect(legs && legs->drowning ? dieDrown : die);
  stopWalker();
  PlayerPref::IsGameOver = true;
  // Called by name, so the text must match the method. The second leaves room for the death sound
  // before the game-over view.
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

void FPSPlayer::RestartMap() {
  startSequence(restart());
}

Sequence FPSPlayer::restart() {
  // Restored first, since a restart can come from a paused or slowed game.
  engine().time().timeScale = 1;
  engine()
      .createObject("LevelFade")
      .addComponent<LevelLoadFade>()
      .FadeAndLoadLevel(kLevelFadeColor, kLevelFadeSeconds, false);
  // From here on updateBulletTime() leaves the time scale alone, so it stays at 1 during the fade.
  restarting = true;
  stopWalker();
  if (WeaponBehavior* weapon = currentWeapon()) {
    weapon->shooting = false;
  }
  // Nothing is awaited; the co_return makes this a coroutine, which startSequence() takes.
  co_return;
}

// ---------------------------------------------------------------- bullet time

void FPSPlayer::ActivateBulletTime(float duration) {
  startSequence(bulletTimeFor(duration));
}

// Holds slow motion for `duration`. A request made while it is already active is dropped, not
// added to the time left.
Sequence FPSPlayer::bulletTimeFor(float duration) {
  if (bulletTimeActive) {
    co_return;
  }
  bulletTimeActive = true;
  const double startTime = engine().time().time;
  while (true) {
    co_await wait(0.1f);
    // Looked at every 0.1 seconds, so slow motion ends at the first check past the duration,
    // slightly late rather than early.
    if (engine().time().time > startTime + duration) {
      bulletTimeActive = false;
      co_return;
    }
  }
}

// The key and the timed sequence merely set bulletTimeActive; this method moves the time scale
// towards what the flag asks for, a little each frame, and keeps the physics step and sound pitch
// in line with it.
void FPSPlayer::updateBulletTime() {
  if (!allowBulletTime) {
    return;
  }
  FPSRigidBodyWalker* legs = walker();
  if (InputControl* controls = input(); controls && controls->bulletTimePress) {
    bulletTimeActive = !bulletTimeActive;
    if (legs) {
      // Slow motion never makes the player slower than normal: a sloMoMoveSpeed of 0.5 still gives
      // 1.
      legs->moveSpeedMult = bulletTimeActive ? std::max(1.0f, sloMoMoveSpeed) : 1.0f;
    }
  }
  Time& time = engine().time();
  for (AudioSource* source : {effectsSource(), hitMarkerSource()}) {
    if (source != nullptr) {
      // Done before the return below, so that the pitch also follows the scale down to 0 on a
      // pause.
      source->pitch = time.timeScale;
    }
  }
  // While paused, the easing below would creep back to 1 and undo the pause, and the physics step
  // would become 0.
  if (!(time.timeScale > 0) || restarting) {
    return;
  }
  // Always scaled from the saved base, never from the current step, which would shrink further
  // each frame: a base of 0.02 at scale 0.5 stays at 0.01.
  time.fixedDeltaTime = baseFixedStep_ * time.timeScale;
  const float step = 3 * time.deltaTime;
  if (bulletTimeActive) {
    // The two flags reset each other, so each sound plays once per change and not on every frame.
    if (!enterFxPlayed_) {
      playEffect(enterBulletTimeFx);
      enterFxPlayed_ = true;
      exitFxPlayed_ = false;
    }
    time.timeScale = moveTowards(time.timeScale, bulletTimeSpeed, step);
  } else {
    if (!exitFxPlayed_) {
      playEffect(exitBulletTimeFx);
      exitFxPlayed_ = true;
      enterFxPlayed_ = false;
      if (legs) {
        legs->moveSpeedMult = 1;
      }
    }
    // The last stretch is closed in one go: 0.96 becomes exactly 1.
    if (1 - time.timeScale > 0.05f) {
      time.timeScale = moveTowards(time.timeScale, 1, step);
    } else {
      time.timeScale = 1;
    }
  }
}

// ---------------------------------------------------------------- frame

void FPSPlayer::update() {
  // Pausing comes first so that slow motion sees the stopped time in the same frame, and aiming
  // precedes the crosshair that depends on it. The use ray sets the pick-up flag after the
  // crosshair has read it, so its effect on visibility comes one frame later.
  updatePauseAndMenu();
  updateBulletTime();
  updateZoom();
  updateCrosshair();
  UpdateHitmarker();
  updateUseRay();
  updateVitals();
}

void FPSPlayer::updatePauseAndMenu() {
  InputControl* controls = input();
  if (!controls) {
    return;
  }
  Time& time = engine().time();
  // Pause and menu share one saved time scale, so neither may open over the other; the second
  // would save 0 and time would never resume.
  if (controls->pausePress && !menuDisplayed) {
    if (!paused) {
      // Saved rather than assumed to be 1: a pause during slow motion at 0.4 returns to 0.4.
      timeScaleBeforePause_ = time.timeScale;
      time.timeScale = 0;
    } else {
      time.timeScale = timeScaleBeforePause_;
    }
    paused = !paused;
  }
  if (controls->menuPress && !paused) {
    if (!menuDisplayed) {
      timeScaleBeforePause_ = time.timeScale;
      time.timeScale = 0;
    } else {
      time.timeScale = timeScaleBeforePause_;
    }
    // Time stops and the flag flips even when no menu object is set.
    menuDisplayed = !menuDisplayed;
    if (SceneObject* menu = menuObj.get()) {
      menu->setActive(menuDisplayed);
    }
  }
  if (controls->helpPress) {
    if (Text* help = helpGuiText.get()) {
      help->object().setActive(!help->object().activeSelf());
    }
  }
}

void FPSPlayer::hideManagersCrosshair() {
  if (Ob_GPmanaer) {
    if (SceneObject* cross = Ob_GPmanaer->GPMain.crossHair1.get()) {
      cross->setActive(false);
    }
  }
}

// The flag changes for any weapon; only the scoped gun also opens or closes the mission's scope
// view.
void FPSPlayer::setZoomed(bool on) {
  zoomed = on;
  if (PlayerPref::CurrentWeaponName != kScopedGunName) {
    return;
  }
  if (on) {
    if (Ob_GPmanaer) {
      Ob_GPmanaer->Zoom_in1();
      Ob_GPmanaer->CrossHairHide();
    }
    hideManagersCrosshair();
  } else {
    sniperZoomOut();
  }
}

void FPSPlayer::sniperZoomOut() {
  if (Ob_GPmanaer) {
    Ob_GPmanaer->Zoom_out();
  }
  hideManagersCrosshair();
}

// One button serves as toggle and as hold. A press flips the aim; letting go ends it only if the
// press outlasted the limit. With a limit of 0.2, pressing at 10.0 and releasing at 10.1 keeps the
// aim until the next press, while releasing at 11.0 ends it.
void FPSPlayer::updateZoom() {
  if (Ironsights* sights = aiming()) {
    zoomDelay = sights->zoomDelay();
  }
  InputControl* controls = input();
  FPSRigidBodyWalker* legs = walker();
  WeaponBehavior* weapon = currentWeapon();
  Ironsights* sights = aiming();
  const float now = static_cast<float>(engine().time().time);
  // The limit shrinks with the time scale: a delay of 0.2 at half speed becomes 0.1.
  const float holdLimit = zoomDelay * engine().time().timeScale;
  const bool proneMove = legs && legs->prone && legs->moving;
  // Whatever makes this false, such as a reload, a hidden weapon or a blocked hit, is treated
  // below just like letting go of the button.
  const bool allowed = controls && controls->zoomHold && weapon && weapon->canZoom && !blockState &&
                       !(sights && sights->reloading) && !proneMove && !(legs && legs->hideWeapon);
  if (allowed) {
    if (!zoomPressState_) {
      zoomStart = now;
      zoomPressState_ = true;
      // zoomEnd belongs to the release before this press, so after an earlier release the
      // difference is negative and the press goes through.
      if (zoomEnd - zoomStart < holdLimit) {
        setZoomed(!zoomed);
      }
    }
  } else {
    // Cleared after refusing a single frame, so a button still held counts as a new press on the
    // next one.
    blockState = false;
    if (zoomPressState_) {
      zoomEnd = now;
      zoomPressState_ = false;
      if (zoomEnd - zoomStart > holdLimit && zoomed) {
        zoomed = false;
        if (PlayerPref::CurrentWeaponName == kScopedGunName) {
          sniperZoomOut();
        }
      }
    }
  }
  // Crawling ends the aim even after a short press, which the release test above would have let
  // stand.
  if (proneMove && zoomed) {
    zoomed = false;
    if (PlayerPref::CurrentWeaponName == kScopedGunName) {
      sniperZoomOut();
    }
  }
}

// ---------------------------------------------------------------- crosshair and hit marker

void FPSPlayer::UpdateReticle(bool reticleType) {
  // Remembered because the pick-up reticle stays visible while aiming, when the aiming reticle is
  // hidden.
  pickupReticleShown_ = !reticleType;
  if (Image* cross = reticle.get()) {
    cross->sprite = reticleType ? aimingReticle : pickupReticle;
    cross->color = reticleType ? reticleColor : pickupReticleColor;
  }
}

void FPSPlayer::updateCrosshair() {
  Image* cross = reticle.get();
  if (cross) {
    const UiService* ui = engine().service<UiService>();
    const Vec2 screen = ui ? ui->screenSize() : kDefaultScreenSize;
    RectTransform* rect = cross->object().component<RectTransform>();
    if (rect) {
      // The share is taken of the screen's width for both sides, so the reticle stays square: 0.05
      // of 1920 is 96.
      const float side = screen.x * reticleSize;
      rect->sizeDelta = Vec2{side, side};
    }
    Ironsights* sights = aiming();
    const bool reloading = sights && sights->reloading;
    cross->setEnabled((!zoomed || pickupReticleShown_) && !reloading);

    Camera* mainCamera = Camera::main(engine());
    const bool follow = dzAiming || (sights && sights->dzAiming) || raycastCrosshair;
    if (rect && mainCamera) {
      Vec2 target{0, 0};
      if (follow) {
        const Transform& view = mainCamera->transform();
        Physics* physics = engine().service<Physics>();
        // The aim point: what the ray along the weapon's aim meets, or far ahead along it.
        const WeaponBehavior* weapon = currentWeapon();
        // The weapon's direction can differ from the view's, so the crosshair follows the weapon
        // and not the middle of the screen.
        const Vec3 aim = weapon ? weapon->weaponLookDirection : view.forward();
        std::optional<RaycastHit> hit;
        if (physics) {
          hit = physics->raycast(view.position(), aim, kCrosshairRayLength,
                                 static_cast<uint32_t>(rayMask), QueryTriggers::Ignore);
        }
        const Vec3 aimPoint = hit ? hit->point : view.position() + aim * kCrosshairMissDistance;
        const Vec3 viewport = mainCamera->worldToViewportPoint(aimPoint);
        // Viewport coordinates run from 0 to 1 with the middle at 0.5, while the reticle is
        // anchored at the centre. An x of 0.75 on a 1920 wide screen is therefore 480 to the
        // right.
        target = Vec2{(viewport.x - 0.5f) * screen.x, (viewport.y - 0.5f) * screen.y};
      }
      // The share of the remaining way covered this frame: 0.005 seconds give 0.4. From 0.0125
      // seconds on the clamp holds it at 1, so a slow frame lands on the target and does not
      // overshoot.
      const float t = std::clamp(80 * engine().time().smoothDeltaTime, 0.0f, 1.0f);
      rect->anchoredPosition =
          follow ? rect->anchoredPosition + (target - rect->anchoredPosition) * t : Vec2{0, 0};
    }
  }
  if (Ob_GPmanaer) {
    if (crosshairEnabled) {
      Ob_GPmanaer->CrossHairShow();
    } else {
      Ob_GPmanaer->CrossHairHide();
    }
  }
}

// Starts a new marker period. Clearing the state lets a hit that lands while the marker still
// shows play its sound again.
void FPSPlayer::UpdateHitTime() {
  hitTime = static_cast<float>(engine().time().time);
  hitMarkerState = false;
}

void FPSPlayer::UpdateHitmarker() {
  SceneObject* marker = hitMarkerImage ? &hitMarkerImage->object() : nullptr;
  const float now = static_cast<float>(engine().time().time);
  if (hitTime + kHitMarkerSeconds > now) {
    WeaponBehavior* weapon = currentWeapon();
    // Shows and sounds once per reported hit, and not for melee weapons. A hit at 5.0 keeps the
    // marker until 5.3.
    if (!hitMarkerState && weapon && !weapon->melee) {
      if (marker) {
        marker->setActive(true);
      }
      AudioSource* source = hitMarkerSource();
      if (source && hitMarker && PlayerPref::IsSoundOn) {
        source->PlayOneShot(hitMarker);
      }
      hitMarkerState = true;
    }
  } else {
    hitMarkerState = false;
    if (marker) {
      marker->setActive(false);
    }
  }
}

// ---------------------------------------------------------------- use ray

void FPSPlayer::updateUseRay() {
  InputControl* controls = input();
  FPSRigidBodyWalker* legs = walker();
  Ironsights* sights = aiming();
  Camera* mainCamera = Camera::main(engine());
  Physics* physics = engine().service<Physics>();
  CameraControl* rig = cameraRig();
  PlayerWeapons* weapons = rig ? rig->weapons() : nullptr;
  const float now = static_cast<float>(engine().time().time);
  const bool busy = (sights && sights->reloading) || (weapons && weapons->switching) ||
                    (legs && (legs->holdingObject || legs->sprintActive ||
                              now - legs->sprintStopTime < kUseAfterSprintSeconds));
  // Returning here also freezes the press tracking and the reticle. A release in the meantime is
  // noticed on the first free frame, still measured from the original press.
  if (busy || !mainCamera || !physics) {
    return;
  }

  // A short press of use: pressed and let go within kUsePressSeconds.
  const bool useHeld = controls && controls->useHold;
  bool useTapped = false;
  if (useHeld && !usePressed_) {
    usePressTime_ = now;
  } else if (!useHeld && usePressed_) {
    useTapped = now - usePressTime_ <= kUsePressSeconds;
  }
  const bool pressStarted = useHeld && !usePressed_;
  // Updated only after both edges have been tested, since they compare this frame with the last.
  usePressed_ = useHeld;

  const Transform& view = mainCamera->transform();
  const float reach = reachDistance + (legs ? legs->playerHeightMod : 0.0f);
  const std::optional<RaycastHit> hit =
      physics->raycast(view.position(), view.forward(), reach, static_cast<uint32_t>(rayMask),
                       QueryTriggers::Ignore);
  SceneObject* looked = hit && hit->transform ? &hit->transform->object() : nullptr;
  if (pressStarted) {
    // Kept until the release, so a press begun on one object and ended on another uses neither.
    usePressObject_ = looked;
  }

  if (looked && looked->compareTag(kUsableTag)) {
    if (useTapped && usePressObject_.get() == looked) {
      // Picking the object up may destroy it. The reference then reads as empty, while the plain
      // pointer would dangle, so it is tested before the object is touched again.
      Ref<SceneObject> target(looked);
      engine().sendUpwards(*looked, "PickUpItem", object().path());
      // Things worked by use (a trap that wakes sleeping enemies) answer "ActivateObject".
      if (target && engine().registry().anyHasMethod("ActivateObject")) {
        engine().sendUpwards(*target, "ActivateObject");
      }
      if (!target) {
        return;
      }
    }
    // Weapon pick-ups (the reticle by whether the inventory is full) come with the weapons.
    if (HealthPickup* kit = looked->componentInParent<HealthPickup>(); kit && !kit->used()) {
      // Looking at a kit within reach is enough, without a use press; used() prevents taking it
      // twice. The ammunition below works the same way.
      kit->PickUpItem(object());
    } else if (AmmoPickup* rounds = looked->componentInParent<AmmoPickup>();
               rounds && !rounds->used()) {
      rounds->PickUpItem();
    }
    UpdateReticle(false);
    return;
  }
  if (looked && looked->layer() == kHitLocationLayer) {
    // A companion under the aim (faction 1, following on use) takes the pick-up reticle,
    // and use toggles it between following and staying.
    AI* soldier = looked->componentInParent<AI>();
    if (!soldier) {
      if (LocationDamage* part = looked->componentInParent<LocationDamage>()) {
        // A hit part need not lie below its character, so its own link to the character is tried
        // next.
        soldier = part->AIComponent.get();
      }
    }
    if (soldier && soldier->factionNum == 1 && soldier->followOnUse) {
      if (useTapped && usePressObject_.get() == looked) {
        soldier->CommandNPC();
      }
      UpdateReticle(false);
      return;
    }
    // Other characters get the aiming reticle, and the return keeps a use press on them from
    // becoming a move order.
    UpdateReticle(true);
    return;
  }
  // Use while looking at the ground sends the companions following the player there.
  if (useTapped && now - moveOrderTime_ > kMoveOrderSeconds) {
    // A second ray, because the first one ended at arm's reach. It is cast only on a short press,
    // as is the search for the manager by name.
    const std::optional<RaycastHit> ground =
        physics->raycast(view.position(), view.forward(), kMoveOrderReach,
                         static_cast<uint32_t>(rayMask), QueryTriggers::Ignore);
    SceneObject* manager = engine().find(kNpcManagerName);
    NPCRegistry* registry = manager ? manager->component<NPCRegistry>() : nullptr;
    if (ground && ground->transform && ground->transform->object().layer() == kSceneryLayer &&
        registry) {
      // Stamped only when an order is given, so a press that found no ground does not delay the
      // next.
      moveOrderTime_ = now;
      registry->MoveFolowingNpcs(ground->point);
    }
  }
  UpdateReticle(true);
}

// ---------------------------------------------------------------- vitals over time

void FPSPlayer::UpdateHunger(float amount) {
  if (hitPoints < 1) {
    return;
  }
  // Stops at the maximum, the value at which updateVitals() begins to take health.
  hungerPoints = std::min(maxHungerPoints, hungerPoints + amount);
}

void FPSPlayer::UpdateThirst(float amount) {
  if (hitPoints < 1) {
    return;
  }
  thirstPoints = std::min(maxThirstPoints, thirstPoints + amount);
}

void FPSPlayer::updateVitals() {
  const float now = static_cast<float>(engine().time().time);
  if (regenerateHealth && hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay) {
    // The rate is per second, so the frame time scales it. A dead player passes the test above,
    // but HealPlayer() refuses him.
    HealPlayer(healthRegenRate * engine().time().deltaTime, false);
  }

  // One meter's tick: it rises by one every `interval`; once full, every `dmgInterval` the
  // player takes `amount` (a negative heal), sees the pain flash and may die of it.
  auto meter = [&](bool used, float points, float maxPoints, float interval, float& lastRise,
                   float dmgInterval, float& lastTick, float amount,
                   void (FPSPlayer::*rise)(float)) {
    if (!used) {
      return;
    }
    if (now - lastRise >= interval) {
      // `points` is a copy made before this rise, so a meter filled now is treated as full from
      // the next frame on.
      lastRise = now;
      (this->*rise)(1);
    }
    if (points < maxPoints) {
      // Kept current until the meter is full, so the first damage comes a whole interval later:
      // full at 100 with an interval of 10 hurts at 110.
      lastTick = now;
      return;
    }
    if (now - lastTick >= dmgInterval && hitPoints >= 1) {
      lastTick = now;
      // This way past ApplyDamage() leaves timeLastDamaged alone, so starving does not hold back
      // regeneration. It also sends no "Die", which is why the check follows here.
      HealPlayer(amount, true);
      painFlash(PainColor);
      if (hitPoints < 1) {
        engine().send(object(), "Die");
      }
    }
  };
  // The timers go in by reference, so hunger and thirst share the rule while keeping their own
  // clocks.
  meter(usePlayerHunger, hungerPoints, maxHungerPoints, hungerInterval, lastHungerTime_,
        starveInterval, lastStarveTime_, starveDmgAmt, &FPSPlayer::UpdateHunger);
  meter(usePlayerThirst, thirstPoints, maxThirstPoints, thirstInterval, lastThirstTime_,
        thirstDmgInterval, lastThirstDmgTime_, thirstDmgAmt, &FPSPlayer::UpdateThirst);
}

}  // namespace rl
