#pragma once

#include <string>

#include "mission/MissionFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"

namespace rl::test {

/// A shooting range: the main camera with its rig, a weapon holder with one gun ("Gun",
/// its fields given by the test) looking down +Z at a wall 10 m away, and the player with
/// its controls, walker and aiming. The control state is written by the tests (the player's
/// InputControl is switched off). The audio clock runs with the frames, as on a device.
class WeaponFixture : public MissionFixture {
 protected:
  WeaponFixture() {
    Audio& audio = *engine.service<Audio>();
    for (const char* name : {"shot_rifle", "dry_fire", "reload_mag_in", "reload_shell"}) {
      AudioClip clip;
      clip.name = name;
      clip.length = 5;
      audio.clips().add(std::move(clip));
    }
    PlayerPref::IsSoundOn = true;
    PlayerPref::CurrentWeaponName.clear();
    PlayerPref::IsZoom = false;
  }
  ~WeaponFixture() override {
    PlayerPref::CurrentWeaponName.clear();
    PlayerPref::IsZoom = false;
  }

  /// Loads the range, draws the gun as the inventory does and lets the level settle (no
  /// reload starts in its first 2 s). `gunFields` are WeaponBehavior fields as JSON
  /// members, `extraObjects` more top-level objects; `withManager` places the mission's
  /// manager and its display. The gun sits at inventory index `slot` (its weaponNumber),
  /// after empty-hands slots, and is the shop's primary gun, so the inventory draws it.
  void loadRange(const std::string& gunFields, const std::string& extraObjects = "",
                 bool withManager = false, int slot = 3) {
    const std::string manager =
        withManager ? R"({"name": "GP_Manager", "template": "MissionHud"},)" : "";
    std::string order;
    std::string slots;
    for (int i = 0; i < slot; ++i) {
      const std::string name = "Slot" + std::to_string(i);
      order += "\"/Main Camera/Weapons/Aim/" + name + "\", ";
      slots += R"({"name": ")" + name +
               R"(", "active": false, "components": [{"type": "WeaponBehavior",
                 "fields": {"unarmed": true}}]}, )";
    }
    PlayerPref::primarygun = slot - 2;
    PlayerPref::secondarygun = slot - 2;
    const std::string scene = R"({"objects": [)" + manager + R"(
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"}, {"type": "SmoothMouseLook"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player",
                                              "weaponObj": "/Main Camera/Weapons"}}],
       "children": [{"name": "Weapons",
         "components": [{"type": "PlayerWeapons",
                         "fields": {"weaponOrder": [)" +
                              order + R"("/Main Camera/Weapons/Aim/Gun"]}}],
         "children": [{"name": "Aim", "children": [)" +
                              slots + R"({"name": "Gun", "layer": 8,
           "components": [{"type": "WeaponBehavior", "fields": {
             "bulletMask": 262145, "fireSnd": "shot_rifle",
             "noammoSnd": "dry_fire", "reloadSnd": "reload_mag_in",
             "readyTime": 0)" +
                              (gunFields.empty() ? "" : ", " + gunFields) + R"(}}]}]}]}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 0.71, 0], "components": [
        {"type": "FPSPlayer"},
        {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"},
        {"type": "Ironsights"},
        {"type": "WeaponEffects"},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]},
      {"name": "Wall", "position": [0, 1.5, 10], "components": [
        {"type": "BoxCollider", "fields": {"size": [40, 40, 1]}}]})" +
                              (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("range", scene));
    engine.frame();
    gun().InitializeWeapon();
    runSeconds(2.1f);
  }

  SceneObject& playerObject() { return object("/FPS Player"); }
  FPSPlayer& vitals() { return *playerObject().component<FPSPlayer>(); }
  InputControl& controls() { return *playerObject().component<InputControl>(); }
  Ironsights& sights() { return *playerObject().component<Ironsights>(); }
  WeaponBehavior& gun() {
    return *object("/Main Camera/Weapons/Aim/Gun").component<WeaponBehavior>();
  }
  Audio& audio() { return *engine.service<Audio>(); }

  /// How many one-shots of `clip` play on the gun's sources now.
  int playing(const std::string& clip) {
    int count = 0;
    for (const AudioSource* source :
         object("/Main Camera/Weapons/Aim/Gun").components<AudioSource>()) {
      for (const AudioVoice& voice : source->oneShots()) {
        count += voice.clip->name == clip ? 1 : 0;
      }
    }
    return count;
  }

  /// Holds fire for `frames` frames of 1/60 s, then lets go for one frame.
  void holdFire(int frames) {
    controls().fireHold = true;
    for (int i = 0; i < frames; ++i) {
      controls().firePress = i == 0;
      engine.frame();
    }
    controls().fireHold = false;
    controls().firePress = false;
    engine.frame();
  }

  /// One frame with a one-frame press of `control`.
  void press(bool InputControl::*control) {
    controls().*control = true;
    engine.frame();
    controls().*control = false;
  }
};

}  // namespace rl::test
