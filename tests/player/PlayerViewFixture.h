#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Bootstrap.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"
#include "player/VerticalBob.h"
#include "player/VisibleBody.h"
#include "state/PlayerPref.h"

namespace rl::test {

/// The player's view as the player template places it: a main camera with the rig, the
/// look and the camera's clips (and a weapon camera below it); a player with the control
/// state, the walker, the aiming view, the head bob and the body model; and the body
/// model with its legs and shadow copy. The control state, the walker and the player's
/// vitals are switched off, so their fields hold what a test writes into them.
class PlayerViewFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  PlayerViewFixture() : engine(EngineConfig{LaunchOptions{}.dataRoot, 7}) {
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.language = "en_US";
    bootstrap(engine, options);
    PlayerPref::IsZoom = false;
    PlayerPref::Sensitivity = 0;
    PlayerPref::CurrentWeaponName.clear();
  }

  /// A fresh level: the level clock starts at 0 and the view is built in it.
  void SetUp() override {
    ASSERT_TRUE(engine.scenes().loadSceneText("view test", R"({"objects": []})"));
    buildPlayer();
    buildBody();
    buildCamera();
    engine.frame(kFrame);
  }

  void buildPlayer() {
    SceneObject& p = engine.createObject("FPS Player");
    p.setActive(false);
    p.setLayer(11);
    p.transform().setPosition(playerStart);
    input = &p.addComponent<InputControl>();
    input->setEnabled(false);
    walker = &p.addComponent<FPSRigidBodyWalker>();
    walker->setEnabled(false);
    walker->grounded = true;
    vitals = &p.addComponent<FPSPlayer>();
    vitals->setEnabled(false);
    p.addComponent<Footsteps>();
    aim = &p.addComponent<Ironsights>();
    verticalBob = &p.addComponent<VerticalBob>();
    horizontalBob = &p.addComponent<HorizontalBob>();
    visibleBody = &p.addComponent<VisibleBody>();
    player = &p;
  }

  void buildBody() {
    SceneObject& b = engine.createObject("PlayerBody");
    b.setActive(false);
    bodyAnim = &withClips(b.addComponent<Animation>());
    SceneObject& legs = engine.createObject("LegsMesh", &b);
    legsRenderer = &legs.addComponent<MeshRenderer>();
    SceneObject& shadow = engine.createObject("ShadowBody", &b);
    shadowRenderer = &shadow.addComponent<MeshRenderer>();
    shadowAnim = &withClips(shadow.addComponent<Animation>());
    SceneObject& acc = engine.createObject("Accessory", &b);
    accRenderer = &acc.addComponent<MeshRenderer>();
    visibleBody->objectWithAnims = &b;
    visibleBody->AnimationComponentShadow = shadowAnim;
    visibleBody->fpSkinnedMesh = &legs;
    visibleBody->shadowSkinnedMesh = &shadow;
    visibleBody->accMesh = &acc;
    visibleBody->fpShadowMeshPos = Vec3(0, 0, -0.2f);
    visibleBody->tpMeshPos = Vec3(0, 0, 0.1f);
    body = &b;
    b.setActive(true);
    player->setActive(true);
  }

  void buildCamera() {
    SceneObject& c = engine.createObject("Main Camera");
    c.setActive(false);
    c.setTag("MainCamera");
    camera = &c.addComponent<Camera>();
    rig = &c.addComponent<CameraControl>();
    rig->playerObj = player;
    look = &c.addComponent<SmoothMouseLook>();
    Animation& clips = c.addComponent<Animation>();
    clips.playAutomatically = false;
    clips.clips = {{"CameraJump", 0.5f, WrapMode::Once, {}},
                   {"CameraLand", 0.5f, WrapMode::Once, {}}};
    cameraAnim = &clips;
    SceneObject& w = engine.createObject("Weapon Camera", &c);
    weaponCamera = &w.addComponent<Camera>();
    weaponCamera->depth = 1;
    c.setActive(true);
  }

  static Animation& withClips(Animation& a) {
    a.playAutomatically = false;
    for (const char* name : {"idle2", "walk", "run", "jump", "strafeleft", "straferight",
                             "crouchidle", "crouchwalk", "crouchstrafeleft", "crouchstraferight"}) {
      a.clips.push_back({name, 1, WrapMode::Loop, {}});
    }
    return a;
  }

  /// A wall of scenery (layer 0) standing across the given point.
  void wall(const Vec3& centre, const Vec3& size) {
    SceneObject& o = engine.createObject("Wall");
    o.setActive(false);
    o.transform().setPosition(centre);
    o.addComponent<BoxCollider>().size = size;
    o.setActive(true);
  }

  void runSeconds(float seconds) {
    engine.runFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
  }
  void runFrames(int frames) { engine.runFrames(frames, kFrame); }

  /// One press and release of the camera-toggle control.
  void tapCameraToggle() {
    input->toggleCameraDown = true;
    input->toggleCameraHold = true;
    runFrames(1);
    input->toggleCameraDown = false;
    runFrames(1);
    input->toggleCameraHold = false;
    runFrames(1);
  }

  /// The camera's roll about its view axis, degrees (positive: tilted to the left).
  float cameraRoll() const {
    const Transform& t = camera->transform();
    return glm::degrees(std::asin(std::clamp(t.right().y, -1.0f, 1.0f)));
  }
  /// The camera's pitch, degrees (positive: looking up).
  float cameraPitch() const {
    return glm::degrees(std::asin(std::clamp(camera->transform().forward().y, -1.0f, 1.0f)));
  }

  Engine engine;
  Vec3 playerStart{0, 1, 0};
  SceneObject* player = nullptr;
  SceneObject* body = nullptr;
  InputControl* input = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  FPSPlayer* vitals = nullptr;
  Ironsights* aim = nullptr;
  VerticalBob* verticalBob = nullptr;
  HorizontalBob* horizontalBob = nullptr;
  VisibleBody* visibleBody = nullptr;
  Animation* bodyAnim = nullptr;
  Animation* shadowAnim = nullptr;
  MeshRenderer* legsRenderer = nullptr;
  MeshRenderer* shadowRenderer = nullptr;
  MeshRenderer* accRenderer = nullptr;
  Camera* camera = nullptr;
  Camera* weaponCamera = nullptr;
  CameraControl* rig = nullptr;
  SmoothMouseLook* look = nullptr;
  Animation* cameraAnim = nullptr;
};

}  // namespace rl::test
