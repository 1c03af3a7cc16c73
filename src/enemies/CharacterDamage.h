#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MethodBinding.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/minimap/MinimapMarker.h"

namespace rl {

class AI;
class Collider;
class FacingtoCanera;
class GP_manager;
class RemoveBody;
class RigidBody;
class SceneObject;
class Transform;

/// A soldier's hit points, and what happens when they run out. Every hurt ends here: the
/// player's bullets (through the hit location the ray met, or the body itself), blasts and
/// other characters' shots. Being hurt badly turns the soldier on its attacker; a melee
/// blow from behind is deadly; death comes once, as a ragdoll of the soldier's own bones or
/// by swapping in a separate corpse, drops the soldier's gun, takes its minimap marker away,
/// renames it "Deadbody" and counts the kill for the mission (and frees the hostage it
/// guarded). The small health bar over its head follows the hit points.
class CharacterDamage : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterDamage";
  /// The scene object that carries the mission's manager.
  static constexpr const char* kManagerName = "GP_Manager";
  /// What a dead soldier's object is renamed.
  static constexpr const char* kDeadName = "Deadbody";
  /// The hostage's operation that frees it.
  static constexpr const char* kRescueHostage = "Rescue_hostage";

  // ---- designer fields ----
  /// Called once at death.
  std::vector<MethodBinding> onDie;
  float hitPoints = 100;
  /// Scale of the push a ragdoll death gives the bone that was hit.
  float attackForce = 2.75f;
  /// Template of the pick-up gun dropped when the ragdoll falls.
  std::string gunItem;
  /// The gun model held in the hand.
  Ref<SceneObject> gunObj;
  /// Template of the separate corpse used by the death without a ragdoll.
  std::string deadReplacement;
  AudioClipPtr dieSound;
  /// On the corpse swap, destroy the parent object instead of this one.
  bool notParent = false;
  /// Remove the body after bodyStayTime.
  bool removeBody = false;
  float bodyStayTime = 15;
  /// How long the dropped gun stays; 0 or less: it stays.
  float gunStayTime = -1;
  /// Chance of slow motion when the player kills this soldier.
  float sloMoDeathChance = 0;
  bool sloMoBackstab = true;
  float sloMoDeathTime = 0.9f;
  float sloMoBackstabTime = 0.9f;
  /// Always swap in the corpse (no ragdoll).
  bool DoNotUsetRegdoll = false;
  /// The hostage this soldier guards, or none.
  Ref<SceneObject> Hostage;
  /// This soldier's marker on the minimap.
  Ref<MinimapMarker> MMIcon;

  // ---- state ----
  Ref<AI> AIComponent;
  Ref<RemoveBody> RemoveBodyComponent;
  /// hitPoints as they were when the component was last enabled.
  float initialHitPoints = 100;
  /// The spawned pick-up gun and corpse.
  Ref<SceneObject> gunInst;
  Ref<SceneObject> dead;
  /// Every physics body under the soldier (the ragdoll's bones).
  std::vector<Ref<RigidBody>> bodies;
  bool ragdollActive = false;
  /// One-frame latch of the per-frame switch between animation and physics.
  bool ragdollState = false;
  Vec3 attackerPos2{0};
  Vec3 attackDir2{0};
  Transform* myTransform = nullptr;
  /// The last hit was a blast.
  bool explosionCheck = false;
  /// Layers the corpse push probes: the hit locations.
  uint32_t raymask = 1u << 13;
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("onDie", onDie);
    v("hitPoints", hitPoints);
    v("attackForce", attackForce);
    v("gunItem", gunItem);
    v("gunObj", gunObj);
    v("deadReplacement", deadReplacement);
    v("dieSound", dieSound);
    v("notParent", notParent);
    v("removeBody", removeBody);
    v("bodyStayTime", bodyStayTime);
    v("gunStayTime", gunStayTime);
    v("sloMoDeathChance", sloMoDeathChance);
    v("sloMoBackstab", sloMoBackstab);
    v("sloMoDeathTime", sloMoDeathTime);
    v("sloMoBackstabTime", sloMoBackstabTime);
    v("DoNotUsetRegdoll", DoNotUsetRegdoll);
    v("Hostage", Hostage);
    v("MMIcon", MMIcon);
    v("initialHitPoints", initialHitPoints);
    v("ragdollActive", ragdollActive);
  }

  template <class M>
  static void methods(M& m) {
    m("setpowerbar", &CharacterDamage::setpowerbar);
  }

  void onEnable() override;
  /// The switch from animation to physics: bones kinematic while alive, falling the first
  /// frame after a ragdoll death.
  void update() override;

  /// The single entry for all damage. `attacker` may be null; `isPlayer` when the player
  /// dealt it; `hitBody` is the bone that was hit, or null. `bodyForce` is not used (the
  /// push uses attackForce).
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion, RigidBody* hitBody, float bodyForce);
  /// The death that swaps in the corpse.
  void Die();
  /// The death as a ragdoll of the soldier's own bones.
  void RagDollDie(RigidBody* hitBody, float bodyForce);
  /// After 0.02 s: the push of the hit bone, or of every bone from below a blast.
  Sequence ApplyForce(Ref<RigidBody> body, float force);
  /// Copies the pose of `src` onto `dst` and its children of the same names.
  static void CopyTransformsRecurse(Transform& src, Transform& dst);
  /// Refreshes the health bar.
  void setpowerbar();

 private:
  /// The bar on "powerbar/redbar", or null when the soldier shows none.
  FacingtoCanera* powerBar() const;
  /// The soldier's own colliders: those its AI lists, else every collider below it.
  std::vector<Collider*> ownColliders() const;
  /// The clip player or state machine that animates the soldier, or null.
  Component* animationDriver() const;
  /// The death cry at the soldier, when the sound is on.
  void playDieSound();
  /// Leaves the registry of living characters.
  void unregister();
  /// Turns the soldier on whoever hurt it badly (step 2 of ApplyDamage).
  void turnOnAttacker(Transform* attacker, bool isPlayer, bool isExplosion);
  /// The player's weapon in hand is a blade or a swing.
  bool playerHoldsMelee() const;
  /// Bullet time on the player for `duration` seconds.
  void playerBulletTime(float duration);
  /// Hands the body's timer this bodyStayTime, or keeps it off.
  void armBodyRemoval();
  /// The first frame after a ragdoll death: bones fall, the gun drops.
  void fallAsRagdoll();
  void dropGun();

  /// Set while ApplyDamage runs: the corpse swap then leaves the live object to the end of
  /// the call, so the rest of the death still finds it.
  bool applyingDamage_ = false;
  Ref<SceneObject> doomed_;
};

}  // namespace rl
