#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mission/MissionFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/SmoothMouseLook.h"

namespace rl::test {

/// A small range for the player's controls and movement: a floor (top face at y = 0),
/// the main camera with its rig, look and clips, and the player object as the template
/// places it (body, capsule, vitals, controls, walker, steps), with room for extra
/// objects and field overrides.
class WalkerFixture : public MissionFixture {
 protected:
  struct Range {
    /// Tag of the floor ("" for none).
    std::string floorTag;
    /// Where the player's centre starts.
    Vec3 playerAt{0, 1, 0};
    /// More objects, as JSON objects joined by commas.
    std::string extraObjects;
    /// More walker and footstep fields, as JSON members ("\"walkSpeed\": 5").
    std::string walkerFields;
    std::string footstepFields;
    bool floor = true;

    Range& tagged(std::string t) {
      floorTag = std::move(t);
      return *this;
    }
    Range& at(Vec3 p) {
      playerAt = p;
      return *this;
    }
    Range& with(std::string objects) {
      extraObjects = std::move(objects);
      return *this;
    }
    Range& walkerSet(std::string f) {
      walkerFields = std::move(f);
      return *this;
    }
    Range& stepsSet(std::string f) {
      footstepFields = std::move(f);
      return *this;
    }
    Range& floorOn(bool on) {
      floor = on;
      return *this;
    }
  };

  void loadRange() { loadRange(Range()); }
  void loadRange(const Range& range) {
    const Vec3& p = range.playerAt;
    std::string objects;
    if (range.floor) {
      objects += R"({"name": "Floor", "tag": ")" + range.floorTag +
                 R"(", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},)";
    }
    objects += R"(
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, 0], "components": [
        {"type": "Camera"},
        {"type": "CameraControl", "fields": {"playerObj": "/FPS Player"}},
        {"type": "SmoothMouseLook"},
        {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
          {"name": "CameraJump", "length": 0.5}, {"name": "CameraLand", "length": 0.5}]}}]},
      {"name": "FPS Player", "layer": 11, "position": [)" +
               std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               R"(], "components": [
        {"type": "RigidBody", "fields": {"mass": 80, "freezeRotation": true}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
        {"type": "FPSPlayer"},
        {"type": "InputControl"},
        {"type": "FPSRigidBodyWalker", "fields": {"jumpfx": "footstep_dirt",
          "catchBreath": "footstep_grass", "gasp": "footstep_water")" +
               (range.walkerFields.empty() ? "" : ", " + range.walkerFields) + R"(}},
        {"type": "Footsteps", "fields": {)" +
               range.footstepFields + R"(}}],
        "children": [{"name": "LeanCollider", "layer": 20, "components": [
          {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "isTrigger": true}}]}]})";
    if (!range.extraObjects.empty()) {
      objects += "," + range.extraObjects;
    }
    const std::string scene = R"({"name": "Range", "objects": [)" + objects + "]}";
    ASSERT_TRUE(engine.scenes().loadSceneText("Range", scene)) << scene;
    engine.frame();
  }

  Input& in() { return *engine.service<Input>(); }
  SceneObject& playerObject() { return object("/FPS Player"); }
  FPSRigidBodyWalker& walker() { return *playerObject().component<FPSRigidBodyWalker>(); }
  InputControl& controls() { return *playerObject().component<InputControl>(); }
  Footsteps& steps() { return *playerObject().component<Footsteps>(); }
  RigidBody& body() { return *playerObject().component<RigidBody>(); }
  CapsuleCollider& capsule() { return *playerObject().component<CapsuleCollider>(); }
  SmoothMouseLook& look() { return *object("/Main Camera").component<SmoothMouseLook>(); }
  Vec3 position() { return playerObject().transform().position(); }
  float feetY() { return position().y - capsule().height / 2; }
  float horizontalSpeed() {
    const Vec3 v = body().velocity;
    return std::sqrt(v.x * v.x + v.z * v.z);
  }

  /// One-shots of the named clip that started on any of the player's sound sources.
  int playing(const std::string& clip) {
    int count = 0;
    for (const AudioSource* s : playerObject().components<AudioSource>()) {
      for (const AudioVoice& v : s->oneShots()) {
        count += v.clip && v.clip->name == clip ? 1 : 0;
      }
    }
    return count;
  }
};

}  // namespace rl::test
