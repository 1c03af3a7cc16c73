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

/// A firing range without a mission: the main camera with its rig and a weapon holder
/// carrying one loaded gun (an empty one would start reloading, which ends aiming), and
/// the player with its controls, walker, aiming and two sound
/// sources. The player's control state is written by the tests: its InputControl is
/// switched off, so nothing reads the devices over it.
class PlayerFixture : public MissionFixture {
 protected:
  PlayerFixture() {
    Audio& audio = *engine.service<Audio>();
    for (const char* name : {"pain_little", "pain_big", "pain_drown", "die", "die_drown", "bt_in",
                             "bt_out", "hit_marker", "block"}) {
      AudioClip clip;
      clip.name = name;
      clip.length = 0.5f;
      audio.clips().add(std::move(clip));
    }
  }

  /// Loads the range; `playerFields` are extra FPSPlayer fields ("\"regenerateHealth\": true").
  void loadRange(const std::string& playerFields = "", const std::string& extraObjects = "") {
    const std::string fields = R"("painLittle": "pain_little", "painBig": "pain_big",
        "painDrown": "pain_drown", "die": "die", "dieDrown": "die_drown",
        "enterBulletTimeFx": "bt_in", "exitBulletTimeFx": "bt_out", "hitMarker": "hit_marker")" +
                               (playerFields.empty() ? "" : ", " + playerFields);
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera"},
         {"type": "CameraControl", "fields": {"playerObj": "/FPS Player",
                                              "weaponObj": "/Main Camera/Weapons"}}],
       "children": [{"name": "Weapons",
         "components": [{"type": "PlayerWeapons",
                         "fields": {"weaponOrder": ["/Main Camera/Weapons/Rifle"]}}],
         "children": [{"name": "Rifle", "layer": 8, "components": [{"type": "WeaponBehavior",
            "fields": {"blockSound": "block", "bulletsLeft": 30}}]}]}]},
      {"name": "FPS Player", "layer": 11, "position": [0, 0.71, 0], "components": [
        {"type": "FPSPlayer", "fields": {)" +
                              fields + R"(}},
        {"type": "InputControl", "enabled": false},
        {"type": "FPSRigidBodyWalker"},
        {"type": "Ironsights"},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]})" +
                              (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("range", scene));
    engine.frame();
  }

  SceneObject& playerObject() { return object("/FPS Player"); }
  FPSPlayer& vitals() { return *playerObject().component<FPSPlayer>(); }
  InputControl& controls() { return *playerObject().component<InputControl>(); }
  FPSRigidBodyWalker& walker() { return *playerObject().component<FPSRigidBodyWalker>(); }
  Ironsights& sights() { return *playerObject().component<Ironsights>(); }
  WeaponBehavior& rifle() {
    return *object("/Main Camera/Weapons/Rifle").component<WeaponBehavior>();
  }
  AudioSource& effects() { return *playerObject().components<AudioSource>()[0]; }
  AudioSource& hitMarkerSound() { return *playerObject().components<AudioSource>()[1]; }

  /// Names of the one-shots playing on a source now.
  static std::vector<std::string> playing(const AudioSource& source) {
    std::vector<std::string> names;
    for (const AudioVoice& voice : source.oneShots()) {
      names.push_back(voice.clip->name);
    }
    return names;
  }

  /// One frame with a control held or let go (a press lasts this frame).
  void frameWith(bool InputControl::*control, bool value) {
    controls().*control = value;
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
