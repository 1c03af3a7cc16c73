#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"

namespace rl::test {

/// Writes down every contact event its object receives, as "enter Other", "stay Other",
/// "exit Other" and "hit Other".
class ContactProbe : public Component {
 public:
  static constexpr const char* kTypeName = "ContactProbe";
  std::vector<std::string> events;
  std::vector<Collision> collisions;

  void onTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.object().name());
  }
  void onTriggerStay(Collider& other) override {
    events.push_back("stay " + other.object().name());
  }
  void onTriggerExit(Collider& other) override {
    events.push_back("exit " + other.object().name());
  }
  void onCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.collider->object().name());
    collisions.push_back(c);
  }
  int count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
};

/// An engine with physics and helpers that build small scenes of boxes, balls and bodies.
class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  Physics* physics = nullptr;

  void SetUp() override {
    installPhysics(engine, PlatformOptions{});
    physics = engine.service<Physics>();
    ASSERT_NE(physics, nullptr);
  }

  /// An object whose components are set up before it comes to life.
  template <class F>
  SceneObject& make(const std::string& name, const Vec3& position, F&& setUp, int layer = 0) {
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(layer);
    o.transform().setPosition(position);
    setUp(o);
    o.setActive(true);
    return o;
  }

  BoxCollider& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                   int layer = 0, bool trigger = false) {
    BoxCollider* b = nullptr;
    make(
        name, position,
        [&](SceneObject& o) {
          b = &o.addComponent<BoxCollider>();
          b->size = size;
          b->isTrigger = trigger;
        },
        layer);
    return *b;
  }

  /// A ground slab whose top face is at y = 0.
  BoxCollider& ground(int layer = 0) { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}, layer); }

  /// A dynamic ball (radius 0.5) of 1 kg.
  RigidBody& ball(const std::string& name, const Vec3& position, int layer = 0) {
    RigidBody* body = nullptr;
    make(
        name, position,
        [&](SceneObject& o) {
          o.addComponent<SphereCollider>();
          body = &o.addComponent<RigidBody>();
        },
        layer);
    return *body;
  }

  void runSeconds(float seconds) {
    const float step = engine.time().fixedDeltaTime;
    engine.runFrames(static_cast<int>(seconds / step + 0.5f), step);
  }
};

}  // namespace rl::test
