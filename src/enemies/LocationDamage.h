#pragma once

#include <string>

#include "enemies/AI.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

struct Collision;
class GP_manager;
class RigidBody;
class Transform;

/// One hit location of a soldier (head, chest, a limb): a collider on the hit-location
/// layer that passes its hits on to the soldier's CharacterDamage. The player's damage is
/// multiplied by the location's factor, and the player's killing hit is counted in the
/// statistics under the location's name ("HeadShot" for the head).
class LocationDamage : public Component {
 public:
  static constexpr const char* kTypeName = "LocationDamage";

  // ---- designer fields ----
  /// The owning soldier's brain; its CharacterDamage takes the damage.
  Ref<AI> AIComponent;
  /// Factor on the player's damage here.
  float damageMultiplier = 1;
  float damageForce = 2.75f;
  /// Played when the player's hit here kills.
  AudioClipPtr headShot;
  float sloMoKillChance = 0;
  float sloMoTime = 0.9f;
  /// Statistics name of this location.
  std::string ShotArea = "BodyHit";

  // ---- state ----
  /// The kill sound of this location has played.
  bool headShotState = false;
  Transform* myTransform = nullptr;
  /// This location's ragdoll bone.
  Ref<RigidBody> thisRigidBody;
  Ref<GP_manager> Ob_GPmanaer;

  template <class V>
  void fields(V& v) {
    v("AIComponent", AIComponent);
    v("damageMultiplier", damageMultiplier);
    v("damageForce", damageForce);
    v("headShot", headShot);
    v("sloMoKillChance", sloMoKillChance);
    v("sloMoTime", sloMoTime);
    v("ShotArea", ShotArea);
  }

  void onEnable() override;
  /// A live soldier's collider touching a dead one's location stops colliding with it, so
  /// the living walk through corpses.
  void onCollisionEnter(const Collision& collision) override;

  /// A hit here; forwards to the soldier's CharacterDamage.
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion);
};

}  // namespace rl
