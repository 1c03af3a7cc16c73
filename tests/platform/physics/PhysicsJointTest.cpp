#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl::test {
namespace {

/// Limbs are boxes one metre long along x, each joined at its left end (local -0.5, 0, 0)
/// to the limb before it or to the world.
class JointTest : public PhysicsTest {
 protected:
  static constexpr Vec3 kLimbSize{1, 0.2f, 0.2f};
  static constexpr Vec3 kLeftEnd{-0.5f, 0, 0};
  static constexpr Vec3 kRightEnd{0.5f, 0, 0};

  RigidBody& limb(const std::string& name, const Vec3& position, bool kinematic = false,
                  const Vec3& size = kLimbSize) {
    RigidBody* body = nullptr;
    make(name, position, [&](SceneObject& o) {
      o.addComponent<BoxCollider>().size = size;
      body = &o.addComponent<RigidBody>();
      body->isKinematic = kinematic;
    });
    return *body;
  }

  HingeJoint& hinge(RigidBody& body, RigidBody* parent, const Vec3& anchor = kLeftEnd,
                    float lower = -170, float upper = 170) {
    auto& joint = body.object().addComponent<HingeJoint>();
    joint.connectedBody = Ref<RigidBody>(parent);
    joint.anchor = anchor;
    joint.axis = {0, 0, 1};
    joint.lowerLimit = lower;
    joint.upperLimit = upper;
    return joint;
  }

  int constraints() { return detail::PhysicsWorld::from(*physics).constraintCount(); }

  /// Largest gap between each link's left end and the right end of the one before it (the
  /// first link's left end against `pin` when it has one).
  static float worstGap(const std::vector<RigidBody*>& chain, const Vec3* pin) {
    float worst = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
      const Vec3 left = chain[i]->transform().transformPoint(kLeftEnd);
      if (i > 0) {
        worst = std::max(worst,
                         glm::length(left - chain[i - 1]->transform().transformPoint(kRightEnd)));
      } else if (pin != nullptr) {
        worst = std::max(worst, glm::length(left - *pin));
      }
    }
    return worst;
  }

  /// Turn about z (degrees) of a body that turns only about z.
  static float turnAboutZ(const RigidBody& body) {
    const Quat q = body.transform().rotation();
    return signedAngle(glm::degrees(2 * std::atan2(q.z, q.w)));
  }
};

TEST_F(JointTest, AChainHingedToTheWorldSwingsDownAndKeepsItsLinks) {
  const Vec3 pin{0, 5, 0};
  std::vector<RigidBody*> chain;
  for (int i = 0; i < 3; ++i) {
    RigidBody& link = limb("Link" + std::to_string(i), pin + Vec3(0.5f + i, 0, 0));
    hinge(link, i > 0 ? chain.back() : nullptr);
    chain.push_back(&link);
  }
  float worst = 0;
  float lowest = pin.y;
  for (int step = 0; step < 100; ++step) {
    runSeconds(0.02f);
    worst = std::max(worst, worstGap(chain, &pin));
    lowest = std::min(lowest, chain.back()->transform().position().y);
  }
  EXPECT_EQ(constraints(), 3);
  EXPECT_LT(worst, 0.05f);
  // Falling free the tip would drop 19 m in two seconds; on its links it swings through
  // the bottom of its arc (2.5 m below the pin) and does not go further.
  EXPECT_LT(lowest, pin.y - 2.0f);
  EXPECT_GT(lowest, pin.y - 3.1f);
}

TEST_F(JointTest, AHingePushedHardStopsAtItsLimits) {
  struct Case {
    const char* what;
    float lower, upper, torque, stopsAt;
    int warnings;
  };
  const Case cases[] = {
      {"pushed up", -30, 45, 30, 45, 0},
      {"pushed down", -30, 45, -30, -30, 0},
      {"limits upside down are swapped", 45, -30, 30, 45, 1},
  };
  physics->setGravity(Vec3(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    RigidBody& body = limb("Arm", {0.5f, 0, 0});
    hinge(body, nullptr, kLeftEnd, c.lower, c.upper);
    // Bullet meets a limit once the step has crossed it: the first swing may run past by
    // up to a step at the spin cap (7 rad/s, 8 degrees), then the hinge holds at the limit.
    float furthest = 0;
    float settledFurthest = 0;
    for (int step = 0; step < 50; ++step) {
      body.AddTorque({0, 0, c.torque});
      runSeconds(0.02f);
      const float off = std::abs(turnAboutZ(body) - c.stopsAt);
      furthest = std::max(furthest, std::abs(turnAboutZ(body)) - std::abs(c.stopsAt));
      if (step >= 25) {
        settledFurthest = std::max(settledFurthest, off);
      }
    }
    EXPECT_LT(furthest, 10.0f);
    EXPECT_LT(settledFurthest, 3.0f);
    EXPECT_EQ(log.count("lowerLimit"), c.warnings);
    engine.destroy(body.object());
    runSeconds(0.02f);
  }
}

TEST_F(JointTest, ACharacterJointKeepsSwingInItsConeAndTwistInItsRange) {
  struct Case {
    const char* what;
    Vec3 torque;
    float swingUpTo;  // degrees between the limb's axis and its rest axis
    float twistFrom, twistTo;
  };
  // Twist axis along the limb (x), swing axis y: swing1 30 about y, swing2 20 about z;
  // twist -10..50.
  const Case cases[] = {
      {"swung about the swing axis", {0, 30, 0}, 30, -2, 2},
      {"swung about the third axis", {0, 0, 30}, 20, -2, 2},
      // The push about world axes twists a limb already swung, up to the twist limit.
      {"swung both ways", {0, 30, 30}, 30, -12, 52},
      {"twisted forwards", {30, 0, 0}, 2, 46, 54},
      {"twisted back", {-30, 0, 0}, 2, -14, -6},
  };
  physics->setGravity(Vec3(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RigidBody& body = limb("Upper arm", {0.5f, 0, 0});
    auto& joint = body.object().addComponent<CharacterJoint>();
    joint.anchor = kLeftEnd;
    joint.twistAxis = {1, 0, 0};
    joint.swingAxis = {0, 1, 0};
    joint.swing1Limit = 30;
    joint.swing2Limit = 20;
    joint.lowTwistLimit = -10;
    joint.highTwistLimit = 50;
    float widest = 0;
    for (int step = 0; step < 50; ++step) {
      body.AddTorque(c.torque);
      runSeconds(0.02f);
      const Vec3 along = body.transform().rotation() * Vec3(1, 0, 0);
      widest = std::max(widest, glm::degrees(std::acos(std::clamp(along.x, -1.0f, 1.0f))));
    }
    EXPECT_LT(widest, c.swingUpTo + 4);
    // The twist part of the turn: about the limb's own axis.
    const Quat q = body.transform().rotation();
    const float twist = signedAngle(glm::degrees(2 * std::atan2(q.x, q.w)));
    EXPECT_GE(twist, c.twistFrom);
    EXPECT_LE(twist, c.twistTo);
    engine.destroy(body.object());
    runSeconds(0.02f);
  }
}

TEST_F(JointTest, JoinedBodiesMeetOnlyWithCollisionEnabled) {
  struct Case {
    const char* what;
    bool enableCollision;
    bool secondJointColliding;  // a second joint between them, refreshed, lets them meet
    bool passesThrough;
  };
  const Case cases[] = {
      {"collision off", false, false, true},
      {"collision on", true, false, false},
      {"one joint keeps them apart", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A kinematic block at the origin and a small box swinging on a pin above it whose arc
    // runs through the block's middle.
    RigidBody& block = limb("Block", {0, 0, 0}, true, Vec3(1));
    RigidBody& bob = limb("Bob", {-1, 1, 0}, false, Vec3(0.4f));
    HingeJoint& joint = hinge(bob, &block, {1, 0, 0});
    joint.enableCollision = c.enableCollision;
    if (c.secondJointColliding) {
      HingeJoint& second = hinge(bob, &block, {1, 0, 0});
      second.enableCollision = true;
      runSeconds(0.02f);
      second.refreshLimits();
    }
    float nearest = 10;
    for (int step = 0; step < 50; ++step) {
      runSeconds(0.02f);
      nearest = std::min(nearest, glm::length(bob.transform().position()));
    }
    if (c.passesThrough) {
      EXPECT_LT(nearest, 0.1f);
    } else {
      EXPECT_GT(nearest, 0.65f);
    }
    engine.destroy(bob.object());
    engine.destroy(block.object());
    runSeconds(0.02f);
  }
}

TEST_F(JointTest, DestroyingEitherLimbFirstLeavesNoConstraint) {
  struct Case {
    const char* what;
    bool parentFirst;
    int constraintsLeft;  // after the first goes: the parent's pin to the world may stay
  };
  const Case cases[] = {{"parent first", true, 0}, {"child first", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool parentFirst = c.parentFirst;
    RigidBody& parent = limb("Thigh", {0.5f, 3, 0});
    RigidBody& child = limb("Shin", {1.5f, 3, 0});
    hinge(parent, nullptr);
    hinge(child, &parent);
    runSeconds(0.1f);
    EXPECT_EQ(constraints(), 2);
    SceneObject& first = parentFirst ? parent.object() : child.object();
    SceneObject& second = parentFirst ? child.object() : parent.object();
    engine.destroy(first);
    runSeconds(0.1f);
    EXPECT_EQ(constraints(), c.constraintsLeft);
    engine.destroy(second);
    runSeconds(0.1f);
    EXPECT_EQ(constraints(), 0);
  }
}

TEST_F(JointTest, AJointHoldsWhileItAndBothBodiesAreInTheWorld) {
  // The joint comes before its own body; the parent body is made after the first step.
  SceneObject& childObject = engine.createObject("Shin");
  childObject.transform().setPosition({1.5f, 3, 0});
  childObject.addComponent<BoxCollider>().size = kLimbSize;
  HingeJoint& joint = childObject.addComponent<HingeJoint>();
  joint.anchor = kLeftEnd;
  RigidBody& child = childObject.addComponent<RigidBody>();
  EXPECT_FALSE(joint.holding());  // until the next step
  runSeconds(0.02f);
  EXPECT_TRUE(joint.holding());  // to the world, for now
  RigidBody& parent = limb("Thigh", {0.5f, 3, 0}, true);
  joint.connectedBody = Ref<RigidBody>(&parent);
  runSeconds(0.02f);
  EXPECT_TRUE(joint.holding());
  EXPECT_EQ(constraints(), 1);

  struct Step {
    const char* what;
    Component* toggled;
    bool on;
    bool holds;
  };
  const Step steps[] = {
      {"joint off", &joint, false, false},   {"joint on", &joint, true, true},
      {"parent off", &parent, false, false}, {"parent on", &parent, true, true},
      {"child off", &child, false, false},   {"child on", &child, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.toggled->setEnabled(s.on);
    runSeconds(0.04f);
    EXPECT_EQ(joint.holding(), s.holds);
    EXPECT_EQ(constraints(), s.holds ? 1 : 0);
  }
  // Held to the kinematic parent, the shin hangs from its pin instead of falling away.
  runSeconds(1);
  EXPECT_LT(glm::length(child.transform().transformPoint(kLeftEnd) - Vec3(1, 3, 0)), 0.05f);
}

TEST_F(JointTest, BadJointsSayWhatIsWrongOnceAndHoldNothing) {
  LogCapture log;
  SceneObject& loose = engine.createObject("Loose");
  loose.addComponent<BoxCollider>();
  HingeJoint& noBody = loose.addComponent<HingeJoint>();
  RigidBody& arm = limb("Arm", {0.5f, 3, 0});
  HingeJoint& toItself = hinge(arm, &arm);
  runSeconds(0.1f);
  EXPECT_FALSE(noBody.holding());
  EXPECT_FALSE(toItself.holding());
  EXPECT_EQ(constraints(), 0);
  EXPECT_EQ(log.count("HingeJoint on /Loose: no RigidBody on its object"), 1);
  EXPECT_EQ(log.count("HingeJoint on /Arm: connectedBody is the joint's own RigidBody"), 1);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(JointTest, AJointPulledPastItsBreakForceLetsGoOnce) {
  LogCapture log;
  RigidBody& weight = limb("Weight", {0.5f, 3, 0});
  weight.mass = 10;
  HingeJoint& joint = hinge(weight, nullptr);
  joint.breakForce = 50;  // less than the weight's 98 N
  int breaks = 0;
  joint.onBreak = [&](Joint&) { ++breaks; };
  runSeconds(1);
  EXPECT_EQ(breaks, 1);
  EXPECT_TRUE(joint.broken());
  EXPECT_FALSE(joint.holding());
  EXPECT_EQ(constraints(), 0);
  EXPECT_LT(weight.transform().position().y, 0);  // fell free
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(JointTest, AKinematicRagdollMadeDynamicFallsAsOne) {
  ground();
  std::vector<RigidBody*> chain;
  for (int i = 0; i < 3; ++i) {
    RigidBody& link = limb("Limb" + std::to_string(i), {0.5f + i, 2, 0}, true);
    if (i > 0) {
      hinge(link, chain.back());
    }
    chain.push_back(&link);
  }
  runSeconds(0.5f);
  EXPECT_EQ(chain[2]->transform().position(), Vec3(2.5f, 2, 0));
  EXPECT_EQ(constraints(), 0);  // the game poses every limb
  for (RigidBody* link : chain) {
    link->isKinematic = false;
  }
  // The shot that kills him throws the last limb sideways.
  chain[2]->AddForce({0, 0, 6}, ForceMode::VelocityChange);
  float worst = 0;
  for (int step = 0; step < 75; ++step) {
    runSeconds(0.02f);
    worst = std::max(worst, worstGap(chain, nullptr));
  }
  EXPECT_EQ(constraints(), 2);
  EXPECT_LT(worst, 0.05f);
  for (RigidBody* link : chain) {
    EXPECT_LT(link->transform().position().y, 0.5f);  // down on the ground
  }
}

}  // namespace
}  // namespace rl::test
