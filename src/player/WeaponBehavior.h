#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class SceneObject;

/// One carried weapon, as far as the player's vitals read it: whether it aims, how it
/// blocks melee blows with the zoom control, and when it last fired. The weapon's firing,
/// reloading and ammunition come with the weapons; until then these are set in scene data
/// or by hand.
class WeaponBehavior : public Component {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";

  // ---- designer fields ----
  /// The zoom control aims this weapon.
  bool canZoom = true;
  /// The zoom control raises a block instead of aiming (melee weapons).
  bool zoomIsBlock = false;
  /// Share of a blocked blow's damage the block takes away (0..1).
  float blockDefenseAmt = 0;
  /// Cosine of the widest angle between the view and the attacker a block covers.
  float blockCoverage = 0.5f;
  /// The block stops melee blows only.
  bool onlyBlockMelee = true;
  /// A blocked blow ends the aim; otherwise it only ends the block.
  bool hitCancelsBlock = false;
  /// Seconds between shots (or swings).
  float fireRate = 0.1f;
  AudioClipPtr blockSound;
  /// Distance in front of the camera where the block's sparks show.
  float blockParticlesPos = 0.5f;
  /// The sparks of a block: particle systems on this object and below it.
  Ref<SceneObject> blockParticles;
  /// A melee weapon (no hit marker).
  bool melee = false;
  /// The weapon may aim while jumping.
  bool canJumpZoom = false;

  // ---- state, written by the weapon ----
  /// Game time of the last shot.
  float shootStartTime = -10;
  /// The trigger is down.
  bool shooting = false;

  template <class V>
  void fields(V& v) {
    v("canZoom", canZoom);
    v("zoomIsBlock", zoomIsBlock);
    v("blockDefenseAmt", blockDefenseAmt);
    v("blockCoverage", blockCoverage);
    v("onlyBlockMelee", onlyBlockMelee);
    v("hitCancelsBlock", hitCancelsBlock);
    v("fireRate", fireRate);
    v("blockSound", blockSound);
    v("blockParticlesPos", blockParticlesPos);
    v("blockParticles", blockParticles);
    v("melee", melee);
    v("canJumpZoom", canJumpZoom);
  }

  /// The weapon is between two shots: it fired less than fireRate seconds before `now`.
  bool inFireInterval(double now) const { return now <= shootStartTime + fireRate; }
};

}  // namespace rl
