#pragma once

#include <string>
#include <vector>

#include "enemies/NPCSpawner.h"
#include "enemies/WaypointGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Physics.h"

namespace rl {

class Animation;
class Animator;
class AudioSource;
class CharacterDamage;
class Collider;
class FPSRigidBodyWalker;
class NavAgent;
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
class PlayerWeapons;
class Transform;
class WeaponBehavior;

/// The brain of a soldier (an enemy, or a friendly character of the player's side). It has
/// no per-frame step: it runs as timed sequences ticking every 0.3 s — standing watch at its
/// post, patrolling a route, attacking — plus footsteps and the model's yaw in the
/// background, and short shoot and turn sequences. It chooses whom to fight (the player, or
/// a character of a hostile faction), notices targets by sight and by hearing gunfire, walks
/// and runs over the navigation mesh through its `NavAgent`, turns, and has its `NPCAttack`
/// fire. When the soldier dies its `CharacterDamage` stops all of this.
///
/// Factions: 1 the player's side, 2 the player's enemies (and faction 1's), 3 hostile to all.
class AI : public Component {
 public:
  static constexpr const char* kTypeName = "AI";

  // ---- references, found when enabled ----
  /// The player, from the main camera's rig; its transform is the player's position.
  Ref<SceneObject> playerObj;
  /// The scene's "NPC Manager" and its registry.
  Ref<SceneObject> NPCMgrObj;
  Ref<NPCRegistry> NPCRegistryComponent;
  /// The player's walker: capsule, lean object and collider, lean amount, drop time, stance.
  Ref<FPSRigidBodyWalker> FPSWalker;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  /// The player's weapon in hand at the last hearing test.
  Ref<WeaponBehavior> WeaponBehaviorComponent;
  Ref<NPCAttack> NPCAttackComponent;
  Ref<CharacterDamage> CharacterDamageComponent;
  /// The spawner that made this character, when a spawner made it.
  Ref<NPCSpawner> NPCSpawnerComponent;
  Ref<NavAgent> agent;
  /// Every collider of the character.
  std::vector<Ref<Collider>> colliders;
  Ref<Animation> AnimationComponent;
  Ref<Animator> AnimatorComponent;
  /// Voice and footsteps, added to the character when enabled.
  Ref<AudioSource> vocalFx;
  Ref<AudioSource> footstepsFx;

  // ---- designer fields ----
  /// Made by a spawner (which starts it); a placed character starts itself.
  bool spawned = false;
  /// Drive the state-machine Animator instead of the clip Animation.
  bool useAnimator = false;
  /// The model that carries the animations and takes the yaw offset; the own object when
  /// unset.
  Ref<SceneObject> objectWithAnims;
  /// Chance that a placed character exists at all.
  float randomSpawnChance = 1;
  float runSpeed = 6;
  float walkSpeed = 1;
  float walkAnimSpeed = 1;
  float runAnimSpeed = 1;
  float shootAnimSpeed = 1;
  /// The model's yaw offset standing and moving, degrees.
  float idleYaw = 0;
  float movingYaw = 0;
  int factionNum = 1;
  /// The player hurting this character does not turn it on the player.
  bool ignoreFriendlyFire = false;
  /// A hunter always targets and chases the player.
  bool huntPlayer = false;
  /// Stop at the route's last point instead of walking back.
  bool patrolOnce = false;
  /// Walk (not run) between waypoints.
  bool walkOnPatrol = true;
  Ref<WaypointGroup> waypointGroup;
  /// The waypoint to start at, counted from 1.
  int firstWaypoint = 1;
  /// Stand at the start position even when a route is set.
  bool standWatch = false;
  /// Follow the player (companions).
  bool followPlayer = false;
  /// A companion the player's use command toggles between following and staying.
  bool followOnUse = false;
  /// Leads the player along a chain of move triggers (never sent by the move order).
  bool leadPlayer = false;
  /// Arrival radius for waypoints, positions and following.
  float pickNextDestDist = 2.5f;
  float vocalVol = 0.7f;
  std::vector<AudioClipPtr> tauntSnds;
  float tauntVol = 0.7f;
  float tauntDelay = 2;
  float tauntChance = 0.5f;
  /// Cut the voice when firing.
  bool cancelAttackTaunt = false;
  std::vector<AudioClipPtr> alertSnds;
  float alertVol = 0.7f;
  std::vector<AudioClipPtr> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1;
  float runStepTime = 1;
  /// Within this distance the character stops and shoots.
  float shootRange = 15;
  /// Within this distance targets are sought and kept.
  float attackRange = 30;
  /// Within this distance gunfire is heard.
  float listenRange = 30;
  /// Range factor against a crouching player (× 0.75 more against a prone one).
  float sneakRangeMod = 0.4f;
  /// Largest horizontal angle to the target at which the character fires, degrees.
  float shootAngle = 3;
  /// Pause between starting the shoot animation and the first shot.
  float delayShootTime = 0.35f;
  /// Least extra pause after a burst, and the random extra with clip animation.
  float shotDuration = 0;
  float randShotDelay = 0.75f;
  /// Eye height above the origin, along upVec.
  float eyeHeight = 0.4f;
  /// Companion voices: follow, stay, move there, and the joke after repeated commands.
  AudioClipPtr followFx1;
  AudioClipPtr followFx2;
  AudioClipPtr stayFx1;
  AudioClipPtr stayFx2;
  AudioClipPtr moveToFx1;
  AudioClipPtr moveToFx2;
  AudioClipPtr jokeFx;
  AudioClipPtr jokeFx2;
  /// Commands less than 0.5 s apart past this count play the joke.
  int jokeActivate = 33;

  // ---- state ----
  /// Own colliders already set to ignore the player's capsule.
  bool collisionState = false;
  /// The speed currently ordered.
  float speedAmt = 1;
  /// When a follower last had to run.
  float lastRunTime = 0;
  /// Current yaw offset of the model, degrees.
  float yawAmt = 0;
  /// The player has hurt this character (a faction-1 character then fights the player).
  bool playerAttacked = false;
  /// Time of the last damage taken.
  float attackedTime = -16;
  Vec3 upVec{0, 1, 0};
  /// The waypoint being walked to.
  Ref<SceneObject> curWayPoint;
  /// The patrol runs down the list.
  bool countBackwards = false;
  /// Walking to an ordered position (GoToPosition).
  bool orderedMove = false;
  /// On the way to a move trigger's position, leading the player (the chain's other links
  /// wait until it has arrived).
  bool followed = false;
  /// The very first movement tick follows on the next frame instead of after 0.3 s.
  bool animInit = false;
  bool animInitialized = false;
  /// The post to stand at.
  Vec3 startPosition{0};
  float spawnTime = 0;
  float lastTauntTime = 0;
  /// The alert of the current attack has been shouted.
  bool alertTaunt = false;
  /// Current step interval; -1 standing.
  float stepInterval = -1;
  /// Current attack range (six times attackRange for 6 s after being hurt).
  float attackRangeAmt = 30;
  /// The current target: the player, the player's lean object, or another character.
  Ref<SceneObject> target;
  Ref<AI> TargetAIComponent;
  /// Height above the target's origin to aim at.
  float targetEyeHeight = 0;
  bool targetVisible = false;
  float targetDistance = 0;
  Vec3 targetDirection{0};
  Vec3 targetPos{0};
  /// Hits of the last sight ray.
  std::vector<RaycastHit> hits;
  bool sightBlocked = false;
  /// The player stands behind the character (the back-stab rule reads it).
  bool playerIsBehind = false;
  /// The visible target is the player's lean object.
  bool pursueTarget = false;
  /// Where the target was last seen, at target eye height.
  Vec3 lastVisibleTargetPosition{0};
  /// A lost target is given up at this time.
  float timeout = 0;
  /// Gunfire of the player, or of the target character, was heard.
  bool heardPlayer = false;
  bool heardTarget = false;
  /// The character has turned on an attacker.
  bool damaged = false;
  /// End of the current shooting window.
  float attackTime = -16;
  /// No shot sequence runs; movement orders are ignored while false.
  bool attackFinished = true;
  bool turning = false;
  bool cancelRotate = false;
  /// Layers the sight ray sees and shots hit: 0, 10, 11, 13 and 20.
  static constexpr uint32_t kSearchMask =
      (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);
  uint32_t searchMask = kSearchMask;
  /// The hit on the target of the last clear sight ray.
  RaycastHit attackHit;
  // Companion commands.
  float commandedTime = -16;
  float talkedTime = -16;
  int jokeCount = 0;
  float jokePlaying = -16;

  template <class V>
  void fields(V& v) {
    v("spawned", spawned);
    v("useAnimator", useAnimator);
    v("objectWithAnims", objectWithAnims);
    v("randomSpawnChance", randomSpawnChance);
    v("runSpeed", runSpeed);
    v("walkSpeed", walkSpeed);
    v("walkAnimSpeed", walkAnimSpeed);
    v("runAnimSpeed", runAnimSpeed);
    v("shootAnimSpeed", shootAnimSpeed);
    v("idleYaw", idleYaw);
    v("movingYaw", movingYaw);
    v("factionNum", factionNum);
    v("ignoreFriendlyFire", ignoreFriendlyFire);
    v("huntPlayer", huntPlayer);
    v("patrolOnce", patrolOnce);
    v("walkOnPatrol", walkOnPatrol);
    v("waypointGroup", waypointGroup);
    v("firstWaypoint", firstWaypoint);
    v("standWatch", standWatch);
    v("followPlayer", followPlayer);
    v("followOnUse", followOnUse);
    v("leadPlayer", leadPlayer);
    v("pickNextDestDist", pickNextDestDist);
    v("vocalVol", vocalVol);
    v("tauntSnds", tauntSnds);
    v("tauntVol", tauntVol);
    v("tauntDelay", tauntDelay);
    v("tauntChance", tauntChance);
    v("cancelAttackTaunt", cancelAttackTaunt);
    v("alertSnds", alertSnds);
    v("alertVol", alertVol);
    v("footSteps", footSteps);
    v("footStepVol", footStepVol);
    v("walkStepTime", walkStepTime);
    v("runStepTime", runStepTime);
    v("shootRange", shootRange);
    v("attackRange", attackRange);
    v("listenRange", listenRange);
    v("sneakRangeMod", sneakRangeMod);
    v("shootAngle", shootAngle);
    v("delayShootTime", delayShootTime);
    v("shotDuration", shotDuration);
    v("randShotDelay", randShotDelay);
    v("eyeHeight", eyeHeight);
    v("followFx1", followFx1);
    v("followFx2", followFx2);
    v("stayFx1", stayFx1);
    v("stayFx2", stayFx2);
    v("moveToFx1", moveToFx1);
    v("moveToFx2", moveToFx2);
    v("jokeFx", jokeFx);
    v("jokeFx2", jokeFx2);
    v("jokeActivate", jokeActivate);
    // State the runner and the world's fingerprint read.
    v("speedAmt", speedAmt);
    v("playerAttacked", playerAttacked);
    v("attackedTime", attackedTime);
    v("countBackwards", countBackwards);
    v("orderedMove", orderedMove);
    v("followed", followed);
    v("startPosition", startPosition);
    v("stepInterval", stepInterval);
    v("attackRangeAmt", attackRangeAmt);
    v("target", target);
    v("targetVisible", targetVisible);
    v("playerIsBehind", playerIsBehind);
    v("lastVisibleTargetPosition", lastVisibleTargetPosition);
    v("timeout", timeout);
    v("heardPlayer", heardPlayer);
    v("heardTarget", heardTarget);
    v("damaged", damaged);
    v("attackTime", attackTime);
    v("attackFinished", attackFinished);
    v("NPCSpawnerComponent", NPCSpawnerComponent);
  }

  template <class M>
  static void methods(M& m) {
    m("SpawnNPC", &AI::SpawnNPC);
    m("ChangeFaction", &AI::ChangeFaction);
    m("CommandNPC", &AI::CommandNPC);
  }

  void awake() override;
  void onEnable() override;

  /// Starts the behaviour: on enable for a placed character, by its spawner otherwise.
  /// Off the navigation mesh it logs and stays inert.
  void SpawnNPC();

  // ---- the timed sequences ----
  Sequence StandWatch();
  Sequence Patrol();
  Sequence AttackTarget();
  /// One burst: the shoot animation, the pause, NPCAttack.Fire, the pause after.
  Sequence Shoot();
  /// Turns toward a point every frame for up to `turnTimer` seconds (or until cancelled).
  Sequence RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  /// Every frame: eases the model's yaw toward movingYaw or idleYaw.
  Sequence UpdateModelYaw();
  /// Forever: a footstep each stepInterval while moving.
  Sequence PlayFootSteps();

  /// The perception test, run on every tick: who is the target, is it visible, was
  /// gunfire heard.
  void CanSeeTarget();
  /// Runs toward the target's actual position.
  void SearchTarget(Vec3 position);
  /// Orders the navigation agent there at speedAmt (ignored while a shot runs).
  void TravelToPoint(Vec3 position);
  /// Chooses the animation and step interval for a speed.
  void SetSpeed(float speed);
  /// The next point of a route walked back and forth.
  SceneObject* PickNextWaypoint(SceneObject* currentWaypoint, int curWaypointNumber);
  /// A move order (move triggers, the companions' move order): the position becomes the
  /// new post.
  void GoToPosition(Vec3 position, bool runToPos);
  /// Clears the target and joins another faction.
  void ChangeFaction(int factionChange);
  /// The player's use on a companion: toggles following and staying.
  void CommandNPC();

  void onDisable() override;

 private:
  float now() const;
  /// The player's body capsule height × 0.25: where characters aim at the player.
  float playerAimHeight() const;
  bool targetIsPlayer() const;
  bool targetIsLeanObject() const;
  /// The target is a character whose brain still runs.
  bool targetCharacterAlive() const;
  /// Takes the player, its walker and weapons, the registry and the own parts.
  void findReferences();
  /// Clears what a stopped shot or turn would leave behind.
  void clearSequenceState();
  /// Stops a running turn and forgets it.
  void stopTurn();
  void startTurn(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  /// Switches the running behaviour (stand watch, patrol or attack).
  void startBehaviour(Sequence behaviour);
  void stopAgent();
  void showIdle();
  /// Stops and shows idle.
  void standStill();
  /// Common checks 2 to 6 of a stand-watch or patrol tick; true when an attack is due.
  bool lookAround();
  /// Walks or runs after the player when following.
  void followStep();
  /// One of the clips at random (null entries skipped), or null.
  AudioClipPtr pickClip(const std::vector<AudioClipPtr>& clips);
  /// Plays a voice line on the voice source with a slightly random pitch.
  void playVoice(const AudioClipPtr& clip, float volume, float spatialBlend);
  /// The wait at the end of a movement tick: one frame the very first time, else 0.3 s.
  WaitSeconds tickWait();
  Sequence startWhenPlaced();

  uint64_t behaviourSequence_ = 0;
  uint64_t turnSequence_ = 0;
};

}  // namespace rl
