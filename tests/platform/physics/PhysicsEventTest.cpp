/*
 * Checks which trigger and collision events reach the components on both sides of a contact, and
 * what a collision record tells each side. ContactProbe components note events as text in the
 * order they arrive, and the tests compare those notes after stepping the engine. The number of
 * stay events depends on how many steps an overlap lasts, so whole sequences are compared only
 * after repeats are squeezed out. The last tests take colliders away during an overlap, from
 * outside and from inside a handler.
 */
#include "platform/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

/// The events in `events` reduced to runs: "stay X" repeated is written once.
std::vector<std::string> runs(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    // Only neighbours are merged: enter, stay, stay, exit, enter becomes enter, stay, exit, enter,
    // so a second visit still shows.
    if (out.empty() || out.back() != e) {
      out.push_back(e);
    }
  }
  return out;
}

TEST_F(PhysicsTest, ABodyMovingThroughATriggerEntersStaysAndLeaves) {
  struct Case {
    const char* what;
    bool kinematic;
  };
  for (const Case& c : {Case{"kinematic mover", true}, Case{"dynamic mover", false}}) {
    SCOPED_TRACE(c.what);
    physics->setGravity(Vec3(0));
    BoxCollider& zone = box("Zone", {0, 0, 0}, Vec3(2), 0, true);
    auto& zoneProbe = zone.object().addComponent<ContactProbe>();
    RigidBody& mover = ball("Mover", {-3, 0, 0});
    mover.isKinematic = c.kinematic;
    auto& moverProbe = mover.object().addComponent<ContactProbe>();
    // Both kinds of mover cover 0.1 m per step, by position or by 5 m/s, and go from x -3 to about
    // 3. The ball overlaps the zone while its centre is between -1.5 and 1.5, about 30 steps.
    for (int i = 0; i < 60; ++i) {
      if (c.kinematic) {
        mover.MovePosition(mover.position() + Vec3(0.1f, 0, 0));
      } else {
        mover.velocity = {5, 0, 0};
      }
      runSeconds(0.02f);
    }
    EXPECT_GT(mover.position().x, 2.5f);
    EXPECT_EQ(runs(zoneProbe.events),
              (std::vector<std::string>{"enter Mover", "stay Mover", "exit Mover"}));
    EXPECT_EQ(runs(moverProbe.events),
              (std::vector<std::string>{"enter Zone", "stay Zone", "exit Zone"}));
    // Counted in the raw list, because two enters in a row would have been merged by runs().
    EXPECT_EQ(zoneProbe.count("enter Mover"), 1);
    EXPECT_GT(zoneProbe.count("stay Mover"), 3);
    // A trigger never stops what passes through it.
    EXPECT_FALSE(moverProbe.count("hit Zone"));
    engine.destroy(mover.object());
    engine.destroy(zone.object());
  }
}

TEST_F(PhysicsTest, LevelGeometryAloneRaisesNoTriggerEvents) {
  BoxCollider& zone = box("Zone", {0, 0, 0}, Vec3(2), 0, true);
  auto& probe = zone.object().addComponent<ContactProbe>();
  // Neither object has a RigidBody. The wall overlaps the zone from the start and still does after
  // its move, so the silence comes from the missing body, not from a missing overlap.
  BoxCollider& wall = box("Wall", {0, 0, 0});
  runSeconds(0.1f);
  wall.transform().setPosition({0, 0.5f, 0});
  runSeconds(0.1f);
  EXPECT_TRUE(probe.events.empty());
}

TEST_F(PhysicsTest, ALandingBallReportsOneCollisionWithItsContact) {
  ground();
  // The fall of 1.5 m takes about 0.55 s, so the ball then lies on the ground for most of the run;
  // that lasting contact must not count as further hits.
  RigidBody& body = ball("Ball", {0, 2, 0});
  auto& ballProbe = body.object().addComponent<ContactProbe>();
  auto& groundProbe = engine.find("Ground")->addComponent<ContactProbe>();
  runSeconds(1.5f);
  ASSERT_EQ(ballProbe.count("hit Ground"), 1);
  ASSERT_EQ(groundProbe.count("hit Ball"), 1);
  const Collision& onBall = ballProbe.collisions.front();
  EXPECT_EQ(onBall.thisCollider, body.component<SphereCollider>());
  // The record names the other side's body, and the ground has none.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  ASSERT_FALSE(onBall.contacts.empty());
  EXPECT_NEAR(onBall.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(onBall.contacts[0].point.x, 0, 0.05f);
  EXPECT_NEAR(onBall.contacts[0].normal.y, 1, 1e-3);  // out of the ground, up into the ball
  EXPECT_LT(onBall.relativeVelocity.y, -5);           // it was falling at about 6 m/s
  // The same contact seen from the ground: the other body is now the ball, and the normal and
  // relative velocity change sign.
  const Collision& onGround = groundProbe.collisions.front();
  EXPECT_EQ(onGround.rigidbody, &body);
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1, 1e-3);
  EXPECT_GT(onGround.relativeVelocity.y, 5);
}

TEST_F(PhysicsTest, AColliderSwitchedOffInsideATriggerLeavesNoStaleRecord) {
  BoxCollider& zone = box("Zone", {0, 0, 0}, Vec3(4), 0, true);
  auto& probe = zone.object().addComponent<ContactProbe>();
  RigidBody& body = ball("Visitor", {0, 0, 0});
  body.useGravity = false;
  runSeconds(0.06f);
  ASSERT_EQ(probe.count("enter Visitor"), 1);
  // Switching off must end the recorded overlap; otherwise switching on again would continue the
  // old one and no second enter would come.
  body.component<SphereCollider>()->setEnabled(false);
  runSeconds(0.06f);
  body.component<SphereCollider>()->setEnabled(true);
  runSeconds(0.06f);
  EXPECT_EQ(probe.count("enter Visitor"), 2);
  engine.destroy(body.object());
  runSeconds(0.06f);
  // Counted only after a few steps, which leaves room for events caused by the removal itself.
  // From then on a destroyed visitor must add nothing.
  const size_t seen = probe.events.size();
  runSeconds(0.06f);
  EXPECT_EQ(probe.events.size(), seen);
}

/// A zone that removes whatever enters it, as a kill volume does.
class Remover : public Component {
 public:
  static constexpr const char* kTypeName = "Remover";
  void onTriggerEnter(Collider& other) override {
    engine().destroy(other.object());
    // Switched off as well as destroyed, so a collider is lost in both ways while events are being
    // handed out.
    other.setEnabled(false);
  }
};

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyTouch) {
  BoxCollider& zone = box("Zone", {0, 0, 0}, Vec3(2), 0, true);
  zone.object().addComponent<Remover>();
  // Both balls start inside the zone and so enter it in the same step: removing one must not upset
  // the handling of the other.
  RigidBody& first = ball("First", {0, 0.2f, 0});
  RigidBody& second = ball("Second", {0, -0.2f, 0});
  first.useGravity = second.useGravity = false;
  Ref<SceneObject> a(&first.object()), b(&second.object());
  runSeconds(0.04f);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

}  // namespace
}  // namespace rl::test
