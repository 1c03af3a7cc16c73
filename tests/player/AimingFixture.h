#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "player/GunSway.h"
#include "player/PlayerViewFixture.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponPivot.h"

namespace rl::test {

/// The player's view with the weapon holder below the main camera as the player camera
/// template lays it out: "Weapons" (the inventory and the gun sway), "Bob" (the pivot's
/// clips), "Pivot" (the weapon pivot, turning about a point behind the grip) and "Aim",
/// holding the empty hands (0), the grenade (1), the "Sniper" (2) and the "M4" (3). The M4
/// is in hand, drawn long ago; its positions are set apart so each shows. Breathing and
/// idle sway are off so the gun comes to rest exactly where it is aimed to sit.
class AimingFixture : public PlayerViewFixture {
 protected:
  AimingFixture() {
    Audio& audio = *engine.service<Audio>();
    for (const char* name : {"sights_up", "sights_down"}) {
      AudioClip clip;
      clip.name = name;
      clip.length = 0.5f;
      audio.clips().add(std::move(clip));
    }
    PlayerPref::IsSoundOn = true;
    PlayerPref::Fov = 15;
  }

  void SetUp() override {
    PlayerViewFixture::SetUp();
    buildHolder();
    // The aiming plays its sounds on the player's first source.
    sounds = player->component<AudioSource>();
    if (sounds == nullptr) {
      sounds = &player->addComponent<AudioSource>();
    }
    aim->idleBobAmt = 0;
    aim->sightsUpSnd = engine.service<Audio>()->clips().find("sights_up");
    aim->sightsDownSnd = engine.service<Audio>()->clips().find("sights_down");
    // The inventory draws the shop's primary gun when it starts: the M4, with the Sniper as
    // the secondary; then the M4 counts as drawn long ago.
    PlayerPref::primarygun = 1;
    PlayerPref::secondarygun = 0;
    inHand(3);
    runFrames(2);
    inHand(3);
    runFrames(1);
  }

  void buildHolder() {
    SceneObject& cameraObject = camera->object();
    SceneObject& w = engine.createObject("Weapons", &cameraObject);
    w.setActive(false);
    weapons = &w.addComponent<PlayerWeapons>();
    sway = &w.addComponent<GunSway>();
    SceneObject& b = engine.createObject("Bob", &w);
    bobAnim = &b.addComponent<Animation>();
    bobAnim->playAutomatically = false;
    bobAnim->clips = {{"WeaponPivotVert", 0.8f, WrapMode::Loop, {}},
                      {"WeaponPivotJump", 0.5f, WrapMode::Once, {}},
                      {"WeaponPivotLand", 0.5f, WrapMode::Once, {}}};
    SceneObject& p = engine.createObject("Pivot", &b);
    pivot = &p.addComponent<WeaponPivot>();
    SceneObject& point = engine.createObject("PivotPoint", &p);
    point.transform().setLocalPosition(Vec3(0.1f, -0.1f, 0.1f));
    pivot->pivot = &point;
    SceneObject& a = engine.createObject("Aim", &p);
    aimObject = &a;
    for (const char* name : {"EmptyHands", "Grenade", "Sniper", "M4"}) {
      SceneObject& o = engine.createObject(name, &a);
      o.setLayer(8);
      WeaponBehavior& weapon = o.addComponent<WeaponBehavior>();
      weapon.weaponNumber = static_cast<int>(weapons->weaponOrder.size());
      weapon.haveWeapon = true;
      weapon.bulletsLeft = weapon.bulletsPerClip;  // loaded: no reload takes the aim away
      weapon.idleSwayAmt = 0;
      weapon.zoomIdleSwayAmt = 0;
      weapon.swimIdleSwayAmt = 0;
      Animation& clips = o.addComponent<Animation>();
      clips.playAutomatically = false;
      clips.clips = {{"Ready", 10, WrapMode::Once, {}}, {"PutAway", 0.3f, WrapMode::Once, {}}};
      weapons->weaponOrder.push_back(&o);
    }
    weaponAt(0).unarmed = true;
    weaponAt(1).IsGarnade = true;
    WeaponBehavior& m4 = weaponAt(3);
    m4.zoomFOV = 48;
    m4.zoomFOVDz = 52;
    m4.weaponUnzoomXPosition = 0.12f;
    m4.weaponUnzoomYPosition = -0.1f;
    m4.weaponUnzoomZPosition = 0.2f;
    m4.weaponZoomXPosition = 0;
    m4.weaponZoomYPosition = -0.05f;
    m4.weaponZoomZPosition = 0.15f;
    m4.weaponSprintXPosition = 0.2f;
    m4.weaponSprintYPosition = -0.2f;
    m4.weaponSprintZPosition = 0.1f;
    m4.weaponBackstabXPosition = 0.05f;
    m4.weaponBackstabYPosition = -0.15f;
    m4.weaponBackstabZPosition = 0.3f;
    rig->weaponObj = &w;
    w.setActive(true);
  }

  WeaponBehavior& weaponAt(int index) {
    return *weapons->weaponOrder[static_cast<size_t>(index)]->component<WeaponBehavior>();
  }
  WeaponBehavior& m4() { return weaponAt(3); }
  /// The weapon at `index` in hand, drawn long ago (only its object active).
  void inHand(int index) {
    weapons->currentWeapon = index;
    weapons->switchTime = -10;
    for (size_t i = 0; i < weapons->weaponOrder.size(); ++i) {
      weapons->weaponOrder[i]->setActive(static_cast<int>(i) == index);
    }
    PlayerPref::CurrentWeaponName = weapons->weaponOrder[static_cast<size_t>(index)]->name();
  }
  float now() const { return static_cast<float>(engine.time().time); }

  /// How many times each named clip was played on a source so far this test.
  static int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::vector<std::string> playingSounds() const {
    std::vector<std::string> names;
    for (const AudioVoice& voice : sounds->oneShots()) {
      names.push_back(voice.clip->name);
    }
    return names;
  }

  PlayerWeapons* weapons = nullptr;
  GunSway* sway = nullptr;
  WeaponPivot* pivot = nullptr;
  Animation* bobAnim = nullptr;
  SceneObject* aimObject = nullptr;
  AudioSource* sounds = nullptr;
};

}  // namespace rl::test
