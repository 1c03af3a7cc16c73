#pragma once

// The pieces of the player a weapon reaches, shared by the weapon's firing
// (WeaponBehavior.cpp) and its hit resolution and shot visuals (WeaponBehaviorHits.cpp).

#include "platform/core/SceneObject.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"

namespace rl {

class Camera;
class HorizontalBob;
class InputControl;
class Ironsights;

/// Found through the main camera's rig once a frame and once a shot; any may be missing.
struct WeaponBehavior::Rig {
  Camera* camera = nullptr;
  CameraControl* control = nullptr;
  SceneObject* player = nullptr;
  FPSPlayer* vitals = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  InputControl* input = nullptr;
  Ironsights* sights = nullptr;
  HorizontalBob* sideBob = nullptr;
  PlayerWeapons* weapons = nullptr;

  bool thirdPerson() const { return control != nullptr && control->thirdPersonActive; }
  bool dzAiming() const { return vitals != nullptr && vitals->dzAiming; }
  bool zoomed() const { return vitals != nullptr && vitals->zoomed; }
  bool switching() const { return weapons != nullptr && weapons->switching; }
  bool headUnderWater() const { return walker != nullptr && walker->holdingBreath; }
  WeaponEffects* effects() const {
    return player != nullptr ? player->component<WeaponEffects>() : nullptr;
  }
};

}  // namespace rl
