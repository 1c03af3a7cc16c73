#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rl {

class RigidBody;
struct Collision;

/// What an ejecting weapon hands the shell: its shell settings, the pool entry the shell
/// came from, and how long the fresh shell rides with the weapon holder.
struct ShellLaunch {
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  /// Seconds the shell lies in the world before it goes back to the pool.
  int shellDuration = 5;
  /// The weapon's shellRBPoolIndex.
  int shellRBPoolIndex = 0;
  /// Seconds the shell stays attached to the weapon holder, following the view, before
  /// it flies free with the player's velocity (the inventory's shellParentTime, or its
  /// bullet-time or dead-zone aiming value); 0 releases it at once.
  float shellParentTime = 0;
};

/// On each pooled shell: spins the case as it leaves the gun, sounds once when it first
/// lands, and goes back to the object pool shellDuration seconds after its ejection.
class ShellEjection : public Component {
 public:
  static constexpr const char* kTypeName = "ShellEjection";
  /// Spin is capped to this many radians per second.
  static constexpr float kMaxSpin = 100;

  // ---- designer fields ----
  std::vector<AudioClipPtr> shellSounds;

  // ---- state ----
  /// The player's body and the weapon holder (found through the main camera's rig).
  Ref<RigidBody> playerBody;
  Ref<SceneObject> weaponObj;
  /// The shell's own physics body.
  Ref<RigidBody> shellBody;
  /// The landing sound has not played yet.
  bool soundState = true;
  /// The shell still rides with the weapon holder.
  bool parentState = true;
  float rotateAmt = 0.1f;
  // Copied from the ejecting weapon by InitializeShell.
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;
  int shellRBPoolIndex = 0;
  float shellParentTime = 0;
  /// Game time of the ejection and of the return to the pool.
  float startTime = 0;
  float shellRemovalTime = 0;

  template <class V>
  void fields(V& v) {
    v("shellSounds", shellSounds);
  }

  template <class M>
  static void methods(M& m) {
    m("InitializeShell", static_cast<void (ShellEjection::*)()>(&ShellEjection::InitializeShell));
  }

  /// Starts the shell's spin and lifetime from the values set on it (shellRotateUp,
  /// shellRotateSide, shellDuration, shellRBPoolIndex, shellParentTime). Called by the
  /// weapon after it has taken the shell from the pool and pushed it.
  void InitializeShell();
  /// Copies the weapon's values and starts the shell.
  void InitializeShell(const ShellLaunch& launch);

  void onEnable() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  void findPlayer();
  /// Rides with the weapon holder for shellParentTime, then flies free.
  Sequence carry(float parentTime);
  void release();

  /// InitializeShell ran since the shell was last taken from the pool.
  bool launched_ = false;
};

}  // namespace rl
