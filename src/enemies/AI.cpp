/*
 * Drives an armed character through sequences: one behaviour at a time, with footsteps, model yaw
 * and turning running beside it. onEnable collects the components and, one frame later, SpawnNPC
 * starts a patrol, a watch or a hunt. Watch and patrol call lookAround on every tick and await
 * AttackTarget when it finds something, then carry on where they were. The parts talk through
 * shared fields: `target`, `TargetAIComponent` and `targetEyeHeight` must be changed together,
 * `timeout` ends a chase, and `attackFinished` holds back movement while Shoot runs.
 */
#include "enemies/AI.h"

#include <algorithm>
#include <cmath>

#include "enemies/CharacterDamage.h"
#include "enemies/NPCAttack.h"
#include "enemies/NPCRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "state/PlayerPref.h"

namespace rl {

namespace {

constexpr const char* kManagerName = "NPC Manager";
constexpr const char* kOffMeshMessage =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
    "reposition NPC closer to navmesh.";

// Legacy clips and state-machine booleans of a soldier's model.
constexpr const char* kIdleClip = "idle";
constexpr const char* kWalkClip = "walk";
constexpr const char* kRunClip = "run";
constexpr const char* kShootClip = "shoot";
constexpr const char* kIdleBool = "Idle";
constexpr const char* kWalkBool = "Walk";
constexpr const char* kRunBool = "Run";
constexpr const char* kAttackingBool = "Attacking";

constexpr float kTickSeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;
/// A character neither sees nor hears for this long after it starts.
constexpr float kWakeSeconds = 1;
/// A shot is heard this long after the weapon fired.
constexpr float kHearShotSeconds = 2;
/// Letting go of a carried object masks the player's shots this long.
constexpr float kDropMaskSeconds = 2.5f;
/// A lost or heard target is chased this long.
constexpr float kChaseSeconds = 6;
/// Being hurt widens the search this long, by this factor.
constexpr float kHurtSeconds = 6;
constexpr float kHurtRangeFactor = 6;
/// The player is behind a calm character below this dot of forward and direction.
constexpr float kBehindDot = -0.45f;
/// Leaning counts beyond this amount and this distance.
constexpr float kLeanAmount = 0.1f;
constexpr float kLeanDistance = 2;
/// The shooting window after each burst.
constexpr float kShootWindowSeconds = 2;
/// The random pause after a burst with the state-machine animator.
constexpr float kAnimatorShotDelay = 0.75f;
/// Model yaw change, degrees per second.
constexpr float kYawDegreesPerSecond = 180;
/// A hunter's search reaches this far.
constexpr float kHunterRange = 2048;
/// A follower keeps running this long after it last had to.
constexpr float kRunOnSeconds = 2;
/// Commands closer than this count toward the joke and are not repeated.
constexpr float kCommandSeconds = 0.5f;
constexpr float kVoicePitchMin = 0.94f;
constexpr float kSoundReach = 10;
constexpr float kAttackTurnSpeed = 20;
constexpr float kCommandTurnSpeed = 10;
constexpr float kTurnSeconds = 2;

// Lets a ray that strikes a child collider count as a hit on the whole character. A null part
// belongs to nothing.
bool partOf(const Transform* part, const Transform& whole) {
  return part != nullptr && (part == &whole || part->isChildOf(whole));
}

// Drops the height so that directions compare in the ground plane. The result can have zero
// length, which callers must rule out before normalizing.
Vec3 flat(Vec3 v) {
  v.y = 0;
  return v;
}

AudioSource& addSoundSource(SceneObject& owner, float volume) {
  AudioSource& source = owner.addComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1;
  source.volume = volume;
  source.pitch = 1;
  source.dopplerLevel = 0;
  source.bypassEffects = true;
  source.bypassListenerEffects = true;
  source.bypassReverbZones = true;
  source.rolloffMode = AudioRolloffMode::Linear;
  source.maxDistance = kSoundReach;
  return source;
}

}  // namespace

// ---- small helpers -------------------------------------------------------------------

float AI::now() const {
  return static_cast<float>(engine().time().time);
}

// A quarter of the capsule's height above the player's position: a capsule 2 high gives 0.5.
// Without a walker or capsule the aim falls on the position itself.
float AI::playerAimHeight() const {
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  const CapsuleCollider* capsule = walker ? walker->capsule() : nullptr;
  return capsule ? capsule->height * 0.25f : 0.0f;
}

bool AI::targetIsPlayer() const {
  // Testing `target` first keeps two empty references from counting as a match.
  return target && target.get() == playerObj.get();
}

bool AI::targetIsLeanObject() const {
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  return target && walker && target.get() == walker->leanObj();
}

// False for the player too, who is targeted with an empty `TargetAIComponent`; callers therefore
// test for the player separately.
bool AI::targetCharacterAlive() const {
  const AI* other = TargetAIComponent.get();
  return target && other && other->isActiveAndEnabled();
}

void AI::stopAgent() {
  if (NavAgent* legs = agent.get()) {
    legs->Stop();
  }
}

// Resets the bookkeeping but stops nothing, so it belongs after stopAllSequences. Setting
// `attackFinished` matters most: a Shoot cut off halfway would leave it false, and TravelToPoint
// would refuse every move from then on.
void AI::clearSequenceState() {
  attackFinished = true;
  turning = false;
  cancelRotate = false;
  behaviourSequence_ = 0;
  turnSequence_ = 0;
}

// An id of 0 means that no turn is running. The flags are reset here because a stopped sequence
// does not reach the resets at its own end.
void AI::stopTurn() {
  if (turnSequence_ != 0) {
    stopSequence(turnSequence_);
    turnSequence_ = 0;
  }
  turning = false;
  cancelRotate = false;
}

void AI::startTurn(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  stopTurn();
  turnSequence_ = startSequence(RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

// Replaces the running behaviour. A behaviour that calls this is itself the one being stopped, so
// it must finish straight afterwards and touch nothing more.
void AI::startBehaviour(Sequence behaviour) {
  if (behaviourSequence_ != 0) {
    stopSequence(behaviourSequence_);
  }
  behaviourSequence_ = startSequence(std::move(behaviour));
}

// The first call waits 0 seconds, so the second decision follows without the usual pause; later
// calls wait 0.3 seconds.
WaitSeconds AI::tickWait() {
  if (!animInitialized) {
    animInitialized = true;
    animInit = true;
    return wait(0);
  }
  return wait(kTickSeconds);
}

// Empty entries are left out first, so the filled ones share the chance equally and null comes
// back only when there are none. In that case no random number is drawn. The upper end of `range`
// has to be exclusive, or the index could run past the list.
AudioClipPtr AI::pickClip(const std::vector<AudioClipPtr>& clips) {
  std::vector<const AudioClipPtr*> usable;
  for (const AudioClipPtr& clip : clips) {
    if (clip) {
      usable.push_back(&clip);
    }
  }
  if (usable.empty()) {
    return nullptr;
  }
  return *usable[engine().random().range(0, static_cast<int>(usable.size()))];
}

// There is one voice source, so a new line takes the place of the clip before it. The pitch is
// drawn from 0.94 to 1, and only when there is something to play.
void AI::playVoice(const AudioClipPtr& clip, float volume, float spatialBlend) {
  AudioSource* voice = vocalFx.get();
  if (!voice || !clip) {
    return;
  }
  voice->clip = clip;
  voice->volume = volume;
  voice->pitch = engine().random().range(kVoicePitchMin, 1.0f);
  voice->spatialBlend = spatialBlend;
  voice->Play();
}

// Runs on enabling and again a frame later, so it must be repeatable: a manager already found is
// kept, while the character's own components are looked up afresh.
void AI::findReferences() {
  if (!NPCMgrObj) {
    NPCMgrObj = engine().find(kManagerName);
  }
  if (!NPCRegistryComponent && NPCMgrObj) {
    NPCRegistryComponent = NPCMgrObj->component<NPCRegistry>();
  }
  // Without a camera rig `playerObj` keeps its earlier value, and the walker below is taken from
  // whatever it holds.
  if (CameraControl* rig = CameraControl::main(engine())) {
    playerObj = rig->playerObj;
    PlayerWeaponsComponent = rig->weapons();
  }
  FPSWalker = playerObj ? playerObj->component<FPSRigidBodyWalker>() : nullptr;
  NPCAttackComponent = object().component<NPCAttack>();
  CharacterDamageComponent = object().component<CharacterDamage>();
  agent = object().component<NavAgent>();
  // Cleared first, or a second call would list every collider twice.
  colliders.clear();
  for (Collider* c : object().componentsInChildren<Collider>(true)) {
    colliders.emplace_back(c);
  }
}

// ---- creation and enable -------------------------------------------------------------

void AI::awake() {
  NPCMgrObj = engine().find(kManagerName);
  NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->component<NPCRegistry>() : nullptr;
  if (NPCRegistry* registry = NPCRegistryComponent.get()) {
    registry->RegisterNPC(*this);
  }
  // With a chance of 0.25, a draw of 0.6 removes the character and a draw of 0.1 keeps it. It has
  // already been registered by now, so it is taken out of the registry before it is destroyed.
  if (randomSpawnChance < engine().random().value()) {
    if (NPCRegistry* registry = NPCRegistryComponent.get()) {
      registry->UnregisterNPC(*this);
    }
    engine().destroy(object());
  }
}

void AI::onEnable() {
  upVec = kUp;
  // The place where the character is enabled becomes its post, until a route or an order moves it.
  startPosition = transform().position();
  timeout = 0;
  // Far enough back that a character enabled at time 0 does not count as recently hurt: 0 - (-16)
  // = 16, well beyond the 6-second window.
  attackedTime = -16;
  collisionState = false;
  clearSequenceState();

  // Re-enabling (a pooled soldier) keeps the sources added the first time.
  if (!footstepsFx) {
    footstepsFx = &addSoundSource(object(), footStepVol);
  }
  if (!vocalFx) {
    vocalFx = &addSoundSource(object(), vocalVol);
  }
  searchMask = kSearchMask;

  SceneObject& model = objectWithAnims ? *objectWithAnims : object();
  if (useAnimator) {
    AnimatorComponent = model.componentInChildren<Animator>(true);
  } else {
    AnimationComponent = model.componentInChildren<Animation>(true);
    if (Animation* anim = AnimationComponent.get()) {
      anim->wrapMode = WrapMode::Loop;
      for (const AnimationState& s : anim->states()) {
        if (AnimationState* state = anim->state(s.name)) {
          state->wrapMode = WrapMode::Loop;
        }
      }
      // Has to follow the loop above, which sets every clip to repeat; the shot must play once.
      if (AnimationState* shoot = anim->state(kShootClip)) {
        shoot->wrapMode = WrapMode::Once;
        shoot->speed = shootAnimSpeed;
      }
      for (const char* name : {kIdleClip, kWalkClip, kRunClip}) {
        if (AnimationState* state = anim->state(name)) {
          state->layer = -1;
        }
      }
      if (AnimationState* walk = anim->state(kWalkClip)) {
        walk->speed = walkAnimSpeed;
      }
      if (AnimationState* run = anim->state(kRunClip)) {
        run->speed = runAnimSpeed;
      }
      anim->Stop();
    }
  }

  findReferences();
  if (NavAgent* legs = agent.get()) {
    legs->speed = runSpeed;
    legs->acceleration = 60;
  }
  // `attackRangeAmt` is the working range, which lookAround widens and narrows; `attackRange`
  // stays the base it is worked out from.
  attackRangeAmt = attackRange;
  showIdle();

  // A character marked `spawned` does not start itself here; its behaviour begins with a call to
  // SpawnNPC.
  if (!spawned) {
    stopAllSequences();
    clearSequenceState();
    startSequence(startWhenPlaced());
  }
}

void AI::onDisable() {
  stopAllSequences();
  clearSequenceState();
}

Sequence AI::startWhenPlaced() {
  // The level's navigation mesh is baked once the scene has loaded; a placed soldier
  // looks for it in the first frame.
  co_await nextFrame();
  findReferences();
  // Comes last because SpawnNPC stops all sequences, this one included.
  SpawnNPC();
}

void AI::SpawnNPC() {
  NavAgent* legs = agent.get();
  // Off the navigation mesh the character gets no new behaviour. The return comes before anything
  // is stopped, so sequences already running go on.
  if (!legs || !legs->isOnNavMesh()) {
    Log::warning("{}", kOffMeshMessage);
    return;
  }
  // A restart (a soldier turned hunter) replaces whatever ran before.
  stopAllSequences();
  clearSequenceState();
  // Starts the one-second spell in which CanSeeTarget does nothing.
  spawnTime = now();
  startSequence(PlayFootSteps());
  // Only a separate model is yawed. On the character's own object the yaw would overwrite the
  // rotation that RotateTowards sets.
  if (objectWithAnims && objectWithAnims.get() != &object()) {
    startSequence(UpdateModelYaw());
  }

  if (huntPlayer && playerObj) {
    // Faction 1 leaves the player alone until attacked, so a hunter is moved out of it. The base
    // range is overwritten as well, not just the working one, so that a later recalculation keeps
    // the long reach.
    factionNum = 2;
    target = playerObj;
    TargetAIComponent = nullptr;
    targetEyeHeight = playerAimHeight();
    lastVisibleTargetPosition = playerObj->transform().position() + upVec * targetEyeHeight;
    attackRange = kHunterRange;
    attackRangeAmt = attackRange;
    startBehaviour(AttackTarget());
    speedAmt = runSpeed;
    TravelToPoint(playerObj->transform().position());
    return;
  }

  WaypointGroup* route = waypointGroup.get();
  // `firstWaypoint` counts from 1: a value of 1 gives index 0, while 0 gives -1 and so no patrol.
  // An index past the end or an empty entry also leads to standing watch.
  const int first = firstWaypoint - 1;
  if (!standWatch && route && first >= 0 && first < static_cast<int>(route->wayPoints.size()) &&
      route->wayPoints[static_cast<size_t>(first)] != nullptr) {
    Transform* point = route->wayPoints[static_cast<size_t>(first)];
    curWayPoint = &point->object();
    speedAmt = runSpeed;
    startPosition = point->position();
    TravelToPoint(startPosition);
    startBehaviour(Patrol());
    return;
  }
  TravelToPoint(startPosition);
  startBehaviour(StandWatch());
}

// ---- stand watch and patrol ----------------------------------------------------------

bool AI::lookAround() {
  // A base range of 20 becomes 120 for 6 seconds after being hurt. AttackTarget does not recompute
  // this, so an attack keeps the range it was entered with.
  attackRangeAmt =
      now() - attackedTime < kHurtSeconds ? attackRange * kHurtRangeFactor : attackRange;
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  CapsuleCollider* body = walker ? walker->capsule() : nullptr;
  // Makes the player's body and this character's colliders pass through each other. It waits until
  // the player is active and is done once per enabling, since onEnable clears `collisionState`.
  if (!collisionState && playerObj && playerObj->activeInHierarchy() && body) {
    if (Physics* physics = engine().service<Physics>()) {
      for (const Ref<Collider>& own : colliders) {
        if (Collider* c = own.get()) {
          physics->ignoreCollision(*c, *body);
        }
      }
    }
    collisionState = true;
  }
  CanSeeTarget();
  if ((target && targetVisible) || heardPlayer || heardTarget) {
    return true;
  }
  // Reached when nothing was seen or heard. A target that the registry sets now is judged by
  // CanSeeTarget on the next tick, which is why the answer is still false.
  if (NPCRegistry* registry = NPCRegistryComponent.get()) {
    registry->FindClosestTarget(object(), *this, transform().position(), attackRangeAmt,
                                factionNum);
  }
  return false;
}

void AI::showIdle() {
  if (useAnimator) {
    if (Animator* animator = AnimatorComponent.get()) {
      // The idle pose waits until the burst is over and its shooting window has passed, so the
      // weapon is not lowered between shots.
      if (attackFinished && now() > attackTime) {
        animator->SetBool(kIdleBool, true);
      }
      animator->SetBool(kWalkBool, false);
      animator->SetBool(kRunBool, false);
    }
  } else if (Animation* anim = AnimationComponent.get()) {
    anim->CrossFade(kIdleClip, kFadeSeconds);
  }
}

void AI::standStill() {
  speedAmt = 0;
  stopAgent();
  SetSpeed(0);
  showIdle();
}

// The caller makes sure that the player exists and is farther than `pickNextDestDist`. With that
// at 3, the character runs beyond 6; between 3 and 6 it slows to a walk once 2 seconds have passed
// since it last had to run, which avoids flicking between the two gaits.
void AI::followStep() {
  const Vec3 playerPos = playerObj->transform().position();
  const float distance = glm::distance(transform().position(), playerPos);
  if (distance > pickNextDestDist * 2) {
    speedAmt = runSpeed;
    lastRunTime = now();
  } else if (now() - lastRunTime > kRunOnSeconds) {
    speedAmt = walkSpeed;
  }
  TravelToPoint(playerPos);
}

Sequence AI::StandWatch() {
  while (true) {
    // SpawnNPC stops this very sequence and starts the hunt, so nothing may follow it here.
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    if (lookAround()) {
      // The attack runs inside this sequence, and the watch resumes below when it returns.
      co_await AttackTarget();
    }
    // Holds the character where it is until the shooting window of its last burst has passed.
    if (now() > attackTime) {
      const Vec3 pos = transform().position();
      // An ordered move takes precedence over following; `startPosition` is then the ordered spot,
      // and it is reached at a run.
      const bool following = followPlayer && !orderedMove && playerObj;
      if (!following) {
        if (glm::distance(pos, startPosition) > pickNextDestDist) {
          speedAmt = orderedMove ? runSpeed : walkSpeed;
          TravelToPoint(startPosition);
        } else {
          standStill();
        }
      } else if (glm::distance(pos, playerObj->transform().position()) > pickNextDestDist) {
        followStep();
      } else {
        standStill();
      }
    }
    co_await tickWait();
  }
}

Sequence AI::Patrol() {
  while (true) {
    WaypointGroup* route = waypointGroup.get();
    // A route or waypoint that is gone ends the loop, and the character stands watch instead.
    if (!route || !curWayPoint || route->wayPoints.empty()) {
      break;
    }
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    const std::vector<Transform*>& points = route->wayPoints;
    const Vec3 waypoint = curWayPoint->transform().position();
    const float distance = glm::distance(transform().position(), waypoint);
    // The position on the route is worked out again on every tick. A waypoint that is not in the
    // list counts as index 0.
    const auto found = std::find(points.begin(), points.end(), &curWayPoint->transform());
    const int index = found == points.end() ? 0 : static_cast<int>(found - points.begin());
    const int last = static_cast<int>(points.size()) - 1;
    if (distance < pickNextDestDist) {
      if ((patrolOnce && index == last) || points.size() == 1) {
        // The end of the route becomes the post.
        speedAmt = 0;
        stopAgent();
        // Must be set before StandWatch starts, because that behaviour guards `startPosition`.
        startPosition = waypoint;
        startBehaviour(StandWatch());
        co_return;
      }
      curWayPoint = PickNextWaypoint(curWayPoint.get(), index);
      // A spawned character may run to its first waypoint, but walks the route after reaching it.
      if (spawned) {
        walkOnPatrol = true;
      }
    }

    if (lookAround()) {
      co_await AttackTarget();
    }

    // The waypoint is tested again because an attack above can last many frames, during which it
    // may disappear.
    if (now() > attackTime && curWayPoint) {
      const Vec3 pos = transform().position();
      if (followPlayer && !orderedMove && playerObj) {
        if (glm::distance(pos, playerObj->transform().position()) > pickNextDestDist) {
          followStep();
        } else {
          standStill();
        }
      } else if (orderedMove && !followPlayer) {
        // On arrival the ordered spot becomes a post and the patrol ends for good.
        if (glm::distance(pos, startPosition) < pickNextDestDist) {
          standStill();
          startBehaviour(StandWatch());
          co_return;
        }
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(curWayPoint->transform().position());
      }
    }
    co_await tickWait();
  }
  startBehaviour(StandWatch());
}

SceneObject* AI::PickNextWaypoint(SceneObject* currentWaypoint, int curWaypointNumber) {
  // Walks the route to and fro, with `countBackwards` remembering the direction between calls.
  // Three points are visited as 0, 1, 2, 1, 0, 1: at index 2 the direction flips and 1 is next,
  // and at index 0 it flips back. An empty entry leaves the current waypoint in force.
  WaypointGroup* route = waypointGroup.get();
  if (!route || route->wayPoints.empty()) {
    return currentWaypoint;
  }
  const std::vector<Transform*>& points = route->wayPoints;
  const int last = static_cast<int>(points.size()) - 1;
  // Handled apart because turning round at the end of a single-point route would give index -1.
  if (last == 0) {
    return &points[0]->object();
  }
  const int n = std::clamp(curWaypointNumber, 0, last);
  int next = 0;
  if (!countBackwards) {
    if (n < last) {
      next = n + 1;
    } else {
      countBackwards = true;
      next = n - 1;
    }
  } else if (n != 0) {
    next = n - 1;
  } else {
    countBackwards = false;
    next = 1;
  }
  Transform* point = points[static_cast<size_t>(next)];
  return point ? &point->object() : currentWaypoint;
}

// ---- attack --------------------------------------------------------------------------

Sequence AI::AttackTarget() {
  // Works on the shared `target` until it is dead, lost or out of range, then returns to the
  // behaviour that awaited it. Just after a level load it first waits a second.
  if (engine().time().timeSinceLevelLoad < 1) {
    co_await wait(1);
  }
  while (true) {
    const bool deadCharacter = TargetAIComponent && !TargetAIComponent->isActiveAndEnabled();
    // The reset covers what was heard as well, or lookAround would send the character straight
    // back into the attack. A hunter ignores a dead character because it turns to the player again
    // below.
    if (!target || (deadCharacter && !huntPlayer)) {
      timeout = 0;
      heardPlayer = false;
      heardTarget = false;
      damaged = false;
      TargetAIComponent = nullptr;
      co_return;
    }

    // Taunts and the alert shout of this attack.
    const bool alertDue = !alertSnds.empty() && !alertTaunt;
    // The chance is drawn only after the delay has passed. A failed draw leaves `lastTauntTime`
    // alone, so the next pass draws again; a success restarts the delay even with sound switched
    // off.
    if (now() - lastTauntTime > tauntDelay && engine().random().value() < tauntChance &&
        !alertDue) {
      if (AudioClipPtr taunt = pickClip(tauntSnds); taunt && PlayerPref::IsSoundOn) {
        playVoice(taunt, tauntVol, 1);
      }
      lastTauntTime = now();
    }
    // The shout comes once per alert: `alertTaunt` blocks it until the chase is given up.
    if (alertDue) {
      if (AudioClipPtr alert = pickClip(alertSnds); alert && PlayerPref::IsSoundOn) {
        playVoice(alert, alertVol, 1);
      }
      lastTauntTime = now();
      alertTaunt = true;
    }

    const float distance = glm::distance(transform().position(), target->transform().position());
    if (!huntPlayer) {
      if ((heardPlayer && (targetIsPlayer() || targetIsLeanObject())) || heardTarget) {
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      if (distance > attackRangeAmt) {
        speedAmt = walkSpeed;
        target = nullptr;
        TargetAIComponent = nullptr;
        co_return;
      }
    } else if (playerObj) {
      target = playerObj;
      TargetAIComponent = nullptr;
      targetEyeHeight = playerAimHeight();
      speedAmt = runSpeed;
      TravelToPoint(playerObj->transform().position());
    }

    // The lean object is itself the point to aim at, so no eye height is added.
    if (pursueTarget && targetIsLeanObject()) {
      lastVisibleTargetPosition = target->transform().position();
    } else {
      lastVisibleTargetPosition =
          target->transform().position() + target->transform().up() * targetEyeHeight;
    }

    CanSeeTarget();
    // CanSeeTarget may have dropped the target. Going back to the top runs the clean-up there and
    // returns, so this does not spin.
    if (!target) {
      continue;
    }
    if (!targetVisible) {
      // Out of sight, the chase goes on until `timeout`. Last seen at 10 seconds, the target is
      // given up on the first tick after 16, but not while a burst is running. A hunter never
      // gives up this way.
      if (!huntPlayer && attackFinished && now() > timeout) {
        heardPlayer = false;
        heardTarget = false;
        alertTaunt = false;
        speedAmt = 0;
        SetSpeed(0);
        stopAgent();
        target = nullptr;
        TargetAIComponent = nullptr;
        co_return;
      }
      speedAmt = runSpeed;
      SetSpeed(speedAmt);
      SearchTarget(lastVisibleTargetPosition);
      co_await tickWait();
      continue;
    }

    timeout = now() + kChaseSeconds;
    if (targetDistance < shootRange) {
      if (!turning) {
        startTurn(lastVisibleTargetPosition, kAttackTurnSpeed, kTurnSeconds, true);
      }
      speedAmt = 0;
      SetSpeed(0);
      if (NavAgent* legs = agent.get()) {
        legs->speed = 0;
      }
    } else if (!huntPlayer) {
      SearchTarget(lastVisibleTargetPosition);
    }
    speedAmt = runSpeed;

    const Vec3 eye = transform().position() + upVec * eyeHeight;
    const Vec3 facing = flat(transform().forward());
    const Vec3 toTarget = flat(lastVisibleTargetPosition - eye);
    // Stays at 180 when either direction has no horizontal length, so an undefined angle does not
    // pass for a good aim. Facing (0, 0, 1) with the target towards (1, 0, 1) gives 45 degrees,
    // and a shot needs `shootAngle` to be larger than that.
    float angle = 180;
    if (glm::length(facing) > 0 && glm::length(toTarget) > 0) {
      // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives no
      // number; hence the clamp.
      const float cosine =
          std::clamp(glm::dot(glm::normalize(facing), glm::normalize(toTarget)), -1.0f, 1.0f);
      angle = glm::degrees(std::acos(cosine));
    }
    if (targetDistance < shootRange && angle < shootAngle) {
      if (attackFinished) {
        // Awaiting holds this loop through the burst and the pause after it.
        co_await Shoot();
      } else {
        speedAmt = 0;
        SetSpeed(0);
        stopAgent();
      }
    }
    co_await tickWait();
  }
}

// The position is not used; the agent is sent to where the target is now. During a burst nothing
// happens. An invalid target zeroes `timeout`, which lets the chase lapse. Each of the three
// target tests also requires `target` to be set, so it can be dereferenced below.
void AI::SearchTarget(Vec3 /*position*/) {
  if (!attackFinished) {
    return;
  }
  if (!targetIsPlayer() && !targetIsLeanObject() && !targetCharacterAlive()) {
    timeout = 0;
    damaged = false;
    return;
  }
  if (!huntPlayer) {
    speedAmt = runSpeed;
    TravelToPoint(target->transform().position());
  }
}

Sequence AI::Shoot() {
  // From here to the end of the sequence TravelToPoint and SearchTarget do nothing, which keeps
  // the character on the spot.
  attackFinished = false;
  if (useAnimator) {
    if (Animator* animator = AnimatorComponent.get()) {
      animator->SetBool(kIdleBool, false);
      animator->SetBool(kWalkBool, false);
      animator->SetBool(kRunBool, false);
      animator->SetBool(kAttackingBool, true);
    }
  } else if (Animation* anim = AnimationComponent.get()) {
    anim->CrossFade(kShootClip, kFadeSeconds);
  }
  speedAmt = 0;
  SetSpeed(0);
  stopAgent();

  co_await wait(delayShootTime);

  if (NPCAttack* gun = NPCAttackComponent.get()) {
    gun->Fire();
  }
  if (cancelAttackTaunt) {
    if (AudioSource* voice = vocalFx.get()) {
      voice->Stop();
    }
  }
  // Set after the shot. Until this time the character keeps its place and its shooting pose, and
  // others that have it as target can hear it through cover.
  attackTime = now() + kShootWindowSeconds;

  float pause = 0;
  if (useAnimator) {
    // With a delay of 0.2 and a `shotDuration` of 0.5 the pause falls between 0.7 and 1.45
    // seconds.
    pause =
        delayShootTime + engine().random().range(shotDuration, shotDuration + kAnimatorShotDelay);
  } else {
    Animation* anim = AnimationComponent.get();
    const AnimationState* clip = anim ? anim->state(kShootClip) : nullptr;
    // Here the clip's length counts too: a 1-second clip, a delay of 0.2, a `shotDuration` of 0.5
    // and a `randShotDelay` of 0.3 give 1.7 to 2 seconds.
    pause = (clip ? clip->length : 0.0f) + delayShootTime +
            engine().random().range(shotDuration, shotDuration + randShotDelay);
  }
  co_await wait(pause);

  attackFinished = true;
  if (useAnimator) {
    if (Animator* animator = AnimatorComponent.get()) {
      animator->SetBool(kAttackingBool, false);
    }
  }
}

Sequence AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  SetSpeed(0);
  stopAgent();
  // The turn lasts its full time even once the character faces the point, so that it can track a
  // moving target; `cancelRotate` or a point directly above or below ends it sooner.
  const float until = now() + turnTimer;
  while (now() < until && !cancelRotate) {
    turning = true;
    // While a leaning player is pursued, AttackTarget keeps the position up to date. Otherwise an
    // attacking turn follows the live target each frame, and a plain turn keeps to the given
    // point.
    if (!pursueTarget) {
      if (attacking && target && (targetIsPlayer() || targetCharacterAlive())) {
        lastVisibleTargetPosition =
            target->transform().position() + target->transform().up() * targetEyeHeight;
      } else {
        lastVisibleTargetPosition = position;
      }
    }
    const Vec3 direction = flat(lastVisibleTargetPosition - transform().position());
    // Only a point straight above or below leaves nothing to turn to; one straight ahead,
    // behind or to a side (a zero x or z) is turned to like any other.
    if (direction.x == 0 && direction.z == 0) {
      break;
    }
    const Quat facing = lookRotation(glm::normalize(direction), kUp);
    // This is the share of the remaining angle covered in one frame: a speed of 20 at 60 frames
    // per second gives a third. The cap at 1 stops a long frame from turning past the goal.
    const float step = std::min(rotationSpeed * engine().time().deltaTime, 1.0f);
    const Quat turned = glm::slerp(transform().rotation(), facing, step);
    // Keeps the yaw alone, so the body stays upright whatever the blend produced.
    transform().setRotation(quatFromEuler(Vec3{0, eulerFromQuat(turned).y, 0}));
    co_await nextFrame();
  }
  cancelRotate = false;
  turning = false;
  // Forgets the id, so that a later stopTurn does not act on a sequence that has ended.
  turnSequence_ = 0;
}

// ---- perception ----------------------------------------------------------------------

void AI::CanSeeTarget() {
  // Refreshes the target, its distance and its visibility in stages: drop a dead target, listen
  // for shots, choose between body and lean object, check range, then cast a ray. Early returns
  // leave later fields as they were.
  const float time = now();
  if (time - spawnTime < kWakeSeconds) {
    return;
  }
  if ((TargetAIComponent && !TargetAIComponent->isActiveAndEnabled()) ||
      (target && !target->activeInHierarchy())) {
    target = nullptr;
    TargetAIComponent = nullptr;
    targetVisible = false;
    heardTarget = false;
    return;
  }

  FPSRigidBodyWalker* walker = FPSWalker.get();
  const Vec3 eye = transform().position() + upVec * eyeHeight;
  // Faction 1 neither hears nor hunts the player unless `playerAttacked` is set.
  if (playerObj && walker && (factionNum != 1 || playerAttacked)) {
    const float aimHeight = playerAimHeight();
    const Vec3 playerPoint = playerObj->transform().position() + upVec * aimHeight;
    const float d = glm::distance(eye, playerPoint);
    // A character busy with another character is not drawn away by the player's shots.
    const bool targetFree = !target || targetIsPlayer() || targetIsLeanObject();
    if (!heardPlayer && !huntPlayer && time - walker->dropTime > kDropMaskSeconds &&
        d < listenRange && targetFree) {
      CameraControl* rig = CameraControl::main(engine());
      WeaponBehaviorComponent = rig ? rig->weaponInHand() : nullptr;
      const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
      // The shot must be under 2 seconds old and not silent. Hearing sets the target and starts a
      // 6-second chase; whether it can be seen is left to the next call.
      if (weapon && time - weapon->shootStartTime < kHearShotSeconds && !weapon->silentShots) {
        if (targetIsLeanObject()) {
          targetEyeHeight = 0;
          pursueTarget = true;
        } else {
          target = playerObj;
          TargetAIComponent = nullptr;
          targetEyeHeight = aimHeight;
        }
        timeout = time + kChaseSeconds;
        heardPlayer = true;
        return;
      }
    }
    if (huntPlayer) {
      target = playerObj;
      TargetAIComponent = nullptr;
      targetEyeHeight = aimHeight;
    }
    if (d < attackRangeAmt) {
      const float lean = std::abs(walker->leanAmt);
      SceneObject* leanObject = walker->leanObj();
      // Beyond 2 units a player leaning out is aimed at through the lean object, but only if the
      // character was hurt lately or heard the player. Coming close or straightening up switches
      // the aim back to the body.
      if (d > kLeanDistance && lean > kLeanAmount && targetIsPlayer() && leanObject &&
          (time - attackedTime < kHurtSeconds || heardPlayer)) {
        target = leanObject;
        targetEyeHeight = 0;
      } else if ((d < kLeanDistance || lean < kLeanAmount) && targetIsLeanObject()) {
        target = playerObj;
        targetEyeHeight = aimHeight;
      }
    }
  }

  if (!targetIsPlayer() && !targetIsLeanObject() && !targetCharacterAlive()) {
    targetVisible = false;
    return;
  }

  const Transform& aim = target->transform();
  targetPos = aim.position() + aim.up() * targetEyeHeight;
  targetDistance = glm::distance(eye, targetPos);
  // With the eye exactly on the target point the division would be by zero, so the forward
  // direction stands in.
  targetDirection = targetDistance > 0 ? (targetPos - eye) / targetDistance : transform().forward();
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }

  Physics* physics = engine().service<Physics>();
  // Emptied because an empty list means a clear view below, and hits from an earlier call would
  // spoil that.
  hits.clear();
  if (physics) {
    hits = physics->raycastAll(eye, targetDirection, targetDistance, searchMask,
                               QueryTriggers::Ignore);
  }
  sightBlocked = false;

  // Below -0.45 the target lies more than about 117 degrees off the forward direction. The player
  // goes unnoticed there only while the character is calm: no chase pending, not hurt for 6
  // seconds, no shot heard and the player not sprinting.
  if (!huntPlayer && time > timeout && time - attackedTime > kHurtSeconds && targetIsPlayer() &&
      !heardPlayer && walker && !walker->sprintActive &&
      glm::dot(targetDirection, transform().forward()) < kBehindDot) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;

  const Collider* playerBody = walker ? walker->capsule() : nullptr;
  const Collider* playerLean = walker ? walker->leanCollider() : nullptr;
  bool blocked = false;
  // The first hit that settles the matter decides, so the hits need to run from near to far.
  for (const RaycastHit& hit : hits) {
    // A friendly character treats the player as an obstacle and so holds its fire when the player
    // stands in the line.
    if (factionNum == 1 && !playerAttacked && hit.collider != nullptr &&
        (hit.collider == playerBody || hit.collider == playerLean)) {
      blocked = true;
      break;
    }
    if (partOf(hit.transform, aim)) {
      attackHit = hit;
      break;
    }
    // The character's own colliders are passed over, since the ray starts within its body.
    if (!partOf(hit.transform, transform())) {
      blocked = true;
      break;
    }
  }
  sightBlocked = blocked;

  if (!blocked) {
    targetVisible = true;
    pursueTarget = targetIsLeanObject();
    return;
  }
  // `attackTime` lies ahead for 2 seconds after a shot, so this detects a hidden character that
  // has just fired within earshot. It keeps the chase alive without making the target visible.
  if (!huntPlayer && targetCharacterAlive() && TargetAIComponent->attackTime > time &&
      targetDistance < listenRange) {
    heardTarget = true;
    timeout = time + kChaseSeconds;
  }
  targetVisible = false;
}

// ---- movement ------------------------------------------------------------------------

void AI::TravelToPoint(Vec3 position) {
  // Moving is refused during a burst. `speedAmt` must be set before the call, as it becomes the
  // agent's speed here.
  if (!attackFinished) {
    return;
  }
  NavAgent* legs = agent.get();
  if (!legs) {
    return;
  }
  legs->SetDestination(position);
  // Needed because stopAgent leaves the agent stopped. SetSpeed has to come after this, as it
  // shows idle for a stopped agent.
  legs->Resume();
  legs->speed = speedAmt;
  SetSpeed(speedAmt);
}

// Chooses the animation and the footstep rhythm; the agent's own speed is not touched. With a
// `walkSpeed` of 1, a moving agent runs at 4 and walks at 1, and one without a path shows idle at
// any speed.
void AI::SetSpeed(float speed) {
  const NavAgent* legs = agent.get();
  const bool moving = legs && legs->hasPath() && !legs->isStopped();
  Animator* animator = useAnimator ? AnimatorComponent.get() : nullptr;
  Animation* anim = useAnimator ? nullptr : AnimationComponent.get();
  if (moving && speed > walkSpeed) {
    if (anim) {
      anim->CrossFade(kRunClip, kFadeSeconds);
    }
    if (animator) {
      animator->SetBool(kRunBool, true);
      animator->SetBool(kWalkBool, false);
      animator->SetBool(kIdleBool, false);
      animator->SetBool(kAttackingBool, false);
    }
    stepInterval = runStepTime;
  } else if (moving && speed > 0) {
    if (anim) {
      anim->CrossFade(kWalkClip, kFadeSeconds);
    }
    if (animator) {
      animator->SetBool(kWalkBool, true);
      animator->SetBool(kRunBool, false);
      animator->SetBool(kIdleBool, false);
      animator->SetBool(kAttackingBool, false);
    }
    stepInterval = walkStepTime;
  } else {
    if (anim) {
      anim->CrossFade(kIdleClip, kFadeSeconds);
    }
    if (animator) {
      // While a burst or its window lasts, the attacking pose is left on instead of idle.
      const bool calm = attackFinished && now() > attackTime;
      animator->SetBool(kIdleBool, calm);
      if (calm) {
        animator->SetBool(kAttackingBool, false);
      }
      animator->SetBool(kWalkBool, false);
      animator->SetBool(kRunBool, false);
    }
    // A negative interval marks standing still, which silences the footsteps and turns the model
    // to `idleYaw`.
    stepInterval = -1;
  }
}

Sequence AI::PlayFootSteps() {
  while (true) {
    if (stepInterval > 0 && PlayerPref::IsSoundOn) {
      AudioSource* steps = footstepsFx.get();
      if (AudioClipPtr step = pickClip(footSteps); step && steps) {
        steps->pitch = 1;
        steps->PlayOneShot(step, footStepVol);
      }
    }
    // Standing still is checked every frame, so the first step sounds as soon as movement begins.
    // A change of gait takes effect after the wait already under way.
    if (stepInterval > 0) {
      co_await wait(stepInterval);
    } else {
      co_await nextFrame();
    }
  }
}

// Ends by itself when the model is gone. At 180 degrees per second, going from 0 to a `movingYaw`
// of 45 takes a quarter of a second.
Sequence AI::UpdateModelYaw() {
  while (SceneObject* model = objectWithAnims.get()) {
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    yawAmt = moveTowards(yawAmt, goal, kYawDegreesPerSecond * engine().time().deltaTime);
    model->transform().setLocalRotation(quatFromEuler(Vec3{0, yawAmt, 0}));
    co_await nextFrame();
  }
}

// ---- orders --------------------------------------------------------------------------

void AI::GoToPosition(Vec3 position, bool runToPos) {
  // Only notes the order; StandWatch or Patrol carries it out on a later tick. The cancel flag
  // ends a running turn at its next frame, and startTurn clears it again.
  orderedMove = runToPos;
  cancelRotate = true;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  // An old enemy may be a friend in the new faction, so the target is dropped; a running
  // AttackTarget then returns on its next pass.
  target = nullptr;
  TargetAIComponent = nullptr;
  factionNum = factionChange;
}

void AI::CommandNPC() {
  if (factionNum != 1 || !followOnUse) {
    return;
  }
  const float time = now();
  // A repeat within half a second changes nothing here, but still counts towards the joke below.
  if (time - commandedTime > kCommandSeconds) {
    orderedMove = false;
    cancelRotate = false;
    commandedTime = time;
    if (attackFinished && !turning && playerObj) {
      startTurn(playerObj->transform().position(), kCommandTurnSpeed, kTurnSeconds, false);
    }
    // A joke begun at 10 seconds with a length of 3 keeps the command lines quiet until 13.
    const bool jokeOver = !jokeFx || time > jokePlaying + jokeFx->length;
    // Chosen before `followPlayer` is switched, so a character that is following now answers with
    // a stay line.
    const AudioClipPtr& first = followPlayer ? stayFx1 : followFx1;
    const AudioClipPtr& second = followPlayer ? stayFx2 : followFx2;
    if ((first || second) && jokeOver && PlayerPref::IsSoundOn) {
      const bool pickSecond = engine().random().value() <= 0.5f;
      // When just one of the two lines exists, that one is used whatever the draw says.
      const AudioClipPtr& line = (pickSecond && second) || !first ? second : first;
      playVoice(line, vocalVol, 1);
    }
    if (!followPlayer) {
      followPlayer = true;
    } else {
      // Told to stay, the character makes its present place the post.
      startPosition = transform().position();
      followPlayer = false;
    }
  }

  if (jokeFx) {
    // Must read `talkedTime` before the next line renews it. With `jokeActivate` at 3, quick uses
    // count 0, 1, 2, 3, 4, so the fifth sets off the joke; a gap of half a second or more starts
    // again at 0.
    jokeCount = time - talkedTime < kCommandSeconds ? jokeCount + 1 : 0;
    talkedTime = time;
    if (jokeCount > jokeActivate) {
      const bool pickSecond = jokeFx2 && engine().random().value() <= 0.5f;
      if (PlayerPref::IsSoundOn) {
        playVoice(pickSecond ? jokeFx2 : jokeFx, vocalVol, 1);
      }
      jokePlaying = time;
      jokeCount = 0;
    }
  }
}

}  // namespace rl
