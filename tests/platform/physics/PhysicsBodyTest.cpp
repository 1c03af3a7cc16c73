/*
 * Runs short simulations and compares the velocity and position of rigid bodies with values worked
 * out by hand, covering gravity, forces, torques, explosions, kinematic moves, teleports,
 * collision filters, sleep and colliders on child objects. Scenes come from the fixture's helpers,
 * and runSeconds advances them by a whole number of fixed steps. Velocity is read straight after a
 * call where the change must be immediate, and after a step where the simulation has to apply it.
 * Table tests share one engine between rows, so a row destroys its objects before the next one
 * builds the same scene again.
 */
#include "platform/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

TEST_F(PhysicsTest, BodiesFallUnderGravityUnlessKinematicOrWeightless) {
  struct Case {
    const char* what;
    bool kinematic;
    bool useGravity;
    float expectedDrop;
  };
  // Half a second of free fall in 25 steps, each adding g dt to the speed before moving:
  // g dt^2 (1 + 2 + ... + 25) = 1.2753 m (a little more than g t^2 / 2).
  const Case cases[] = {
      {"dynamic", false, true, 1.2753f},
      {"kinematic", true, true, 0},
      {"gravity off", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RigidBody& body = ball("Ball", {0, 10, 0});
    body.isKinematic = c.kinematic;
    body.useGravity = c.useGravity;
    runSeconds(0.5f);
    EXPECT_NEAR(10 - body.transform().position().y, c.expectedDrop, 1e-3);
    // 25 steps of 9.81 * 0.02 add up to 4.905 m/s downwards, which the 0.05 tolerance accepts as
    // 4.9.
    EXPECT_NEAR(-body.velocity.y, c.expectedDrop > 0 ? 4.9f : 0, 0.05f);
    // Without this the kinematic ball, still at y 10, would overlap the gravity-off ball made at
    // the same point in the next row.
    engine.destroy(body.object());
  }
}

TEST_F(PhysicsTest, GravityCanBeChanged) {
  // Gravity along x alone shows that the new vector replaces the old one: 50 steps of 2 * 0.02
  // give 2 m/s sideways, and y must stay at 10.
  physics->setGravity({2, 0, 0});
  RigidBody& body = ball("Ball", {0, 10, 0});
  runSeconds(1);
  EXPECT_NEAR(body.velocity.x, 2, 0.01f);
  EXPECT_NEAR(body.transform().position().y, 10, 1e-4);
}

// The four rows give 0.1, 0.2, 5 and 10 m/s for the same 10 units, so a mode that forgot the mass
// or the step length, or was mistaken for another, would miss its value.
TEST_F(PhysicsTest, ForceModesScaleByMassAndStepAsNamed) {
  struct Case {
    ForceMode mode;
    float velocityAfterStep;  // 10 units on a 2 kg body, one 0.02 s step
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  physics->setGravity(Vec3(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RigidBody& body = ball("Ball", {0, 0, 0});
    body.mass = 2;
    body.AddForce({10, 0, 0}, c.mode);
    runSeconds(0.02f);
    EXPECT_NEAR(body.velocity.x, c.velocityAfterStep, 1e-4);
    // Force and acceleration last one step only.
    runSeconds(0.02f);
    // A force that was not cleared after its step would take the first row from 0.1 to 0.2 m/s
    // here.
    EXPECT_NEAR(body.velocity.x, c.velocityAfterStep, 1e-4);
    engine.destroy(body.object());
  }
}

TEST_F(PhysicsTest, ImpulsesChangeVelocityAtOnce) {
  RigidBody& body = ball("Ball", {0, 0, 0});
  body.mass = 4;
  body.AddForce({0, 8, 0}, ForceMode::Impulse);
  // No step has run yet: 8 / 4 kg must already show as 2 m/s.
  EXPECT_EQ(body.velocity, Vec3(0, 2, 0));
  // A plain force waits for the next step, so the velocity read right after it is still the
  // impulse's 2 m/s.
  body.AddForce({0, 8, 0}, ForceMode::Force);
  EXPECT_EQ(body.velocity, Vec3(0, 2, 0));
}

TEST_F(PhysicsTest, ExplosionsPushAwayFromTheBlastWithLinearFalloff) {
  struct Case {
    const char* what;
    Vec3 bodyAt;
    float radius;
    // Distance below the blast from which the push direction is taken; it tilts the push but does
    // not enter the falloff.
    float upwards;
    Vec3 expected;  // velocity change of a blast of strength 10
  };
  const Case cases[] = {
      {"halfway out", {5, 0, 0}, 10, 0, {5, 0, 0}},
      {"close", {0, 0, -1}, 10, 0, {0, 0, -9}},
      {"at the edge", {10, 0, 0}, 10, 0, {0, 0, 0}},
      {"outside", {0, 20, 0}, 10, 0, {0, 0, 0}},
      {"no radius: full strength anywhere", {0, 0, 50}, 0, 0, {0, 0, 10}},
      // From 3 m below the blast the push leans up by 45 degrees; the falloff stays by
      // distance from the blast itself.
      {"lifted", {3, 0, 0}, 6, 3, {5 * 0.70711f, 5 * 0.70711f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RigidBody& body = ball("Ball", c.bodyAt);
    // The push is 10 * (1 - distance / radius), so 5 m out of 10 leaves 5 and 1 m out leaves 9. In
    // the lifted row 3 m out of 6 leaves 5, split evenly between x and y. VelocityChange keeps the
    // mass out of it, and as no step runs, gravity adds nothing.
    body.AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity.x, c.expected.x, 1e-4);
    EXPECT_NEAR(body.velocity.y, c.expected.y, 1e-4);
    EXPECT_NEAR(body.velocity.z, c.expected.z, 1e-4);
    engine.destroy(body.object());
  }
}

TEST_F(PhysicsTest, OffCentrePushesAndTorquesSpinTheBody) {
  physics->setGravity(Vec3(0));
  RigidBody& body = ball("Ball", {0, 0, 0});
  // The torque is offset cross force: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), hence the negative spin
  // about y. The 1 kg body also gains the full 1 m/s along z, as if pushed at its centre.
  body.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity.z, 1, 1e-5);
  EXPECT_LT(body.angularVelocity.y, 0);  // pushing the right side forward turns it left
  body.stop();
  body.transform().setRotation(quatFromEuler({0, 90, 0}));
  body.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // own X is world -Z
  EXPECT_NEAR(body.angularVelocity.z, -1, 1e-4);
  // The cap is checked after a step: the spin of 1 rad/s left by the torque must come out as 0.5.
  body.maxAngularVelocity = 0.5f;
  runSeconds(0.02f);
  EXPECT_NEAR(glm::length(body.angularVelocity), 0.5f, 1e-3);
  body.stop();
  body.freezeRotation = true;
  // No step follows, so the freeze has to reject the torque at the moment it is added.
  body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(body.angularVelocity, Vec3(0));
}

TEST_F(PhysicsTest, BodiesRestOnGroundAndLayerOrPairSwitchesLetThemThrough) {
  struct Case {
    const char* what;
    bool ignoreLayers;
    bool ignorePair;
    bool fallsThrough;
  };
  const Case cases[] = {
      {"nothing ignored", false, false, false},
      {"layers 4 and 6 ignored", true, false, true},
      {"the pair ignored", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCollider& floor = ground(6);
    RigidBody& body = ball("Ball", {0, 1, 0}, 4);
    // Both switches are set in each row, before the first step, so the ball never touches the
    // floor under the wrong setting.
    physics->ignoreLayerCollision(4, 6, c.ignoreLayers);
    physics->ignoreCollision(floor, *body.component<SphereCollider>(), c.ignorePair);
    // A free ball drops about 5 m in this second, from y 1 to about -4; a stopped one rests with
    // its centre one radius above the floor.
    runSeconds(1);
    const float y = body.transform().position().y;
    if (c.fallsThrough) {
      EXPECT_LT(y, -1);
    } else {
      EXPECT_NEAR(y, 0.5f, 0.05f);
    }
    // Both questions name the two sides in the opposite order from the calls that set them, so the
    // settings must hold either way round.
    EXPECT_EQ(physics->layersIgnored(6, 4), c.ignoreLayers);
    EXPECT_EQ(physics->collisionIgnored(*body.component<SphereCollider>(), floor), c.ignorePair);
    // The layer switch is set on the physics service rather than on either object, so it is undone
    // by hand. The pair is undone while both colliders still exist to name it.
    physics->ignoreLayerCollision(4, 6, false);
    physics->ignoreCollision(floor, *body.component<SphereCollider>(), false);
    engine.destroy(body.object());
    engine.destroy(floor.object());
  }
}

TEST_F(PhysicsTest, SwitchingBackOnAPairStopsAFallInProgress) {
  BoxCollider& floor = ground();
  RigidBody& body = ball("Ball", {0, 0.5f, 0});
  runSeconds(0.2f);
  physics->ignoreCollision(floor, *body.component<SphereCollider>());
  // The ball was already touching the floor, so the existing contact has to be dropped as well.
  // Ten steps of free fall then lower it by about 0.22 m, to roughly 0.28.
  runSeconds(0.2f);
  EXPECT_LT(body.transform().position().y, 0.4f);
  // Lifted clear of the slab before the pair is restored, so that it lands on top instead of
  // starting inside.
  body.transform().setPosition({0, 2, 0});
  physics->ignoreCollision(floor, *body.component<SphereCollider>(), false);
  runSeconds(1.5f);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodiesGoWhereTheGameMovesThemAndPushDynamicOnes) {
  physics->setGravity(Vec3(0));
  RigidBody& pusher = ball("Pusher", {-2, 0, 0});
  pusher.isKinematic = true;
  RigidBody& crate = ball("Crate", {0, 0, 0});
  // Fifty moves of 0.05 m, one per step, take the pusher from -2 to 0.5. With two radii of 0.5 it
  // meets the crate when its centre reaches -1, and by the end the crate must be near 1.5 or
  // beyond.
  for (int i = 1; i <= 50; ++i) {
    pusher.MovePosition({-2 + 0.05f * i, 0, 0});
    runSeconds(0.02f);
  }
  EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4);
  EXPECT_GT(crate.transform().position().x, 1.0f);
  // Switching kinematic off at run time hands the body to the simulation.
  pusher.isKinematic = false;
  // Upwards, away from the line of the push: 3 m/s for 0.1 s is 0.3 m.
  pusher.velocity = {0, 3, 0};
  runSeconds(0.1f);
  EXPECT_NEAR(pusher.transform().position().y, 0.3f, 0.01f);
}

TEST_F(PhysicsTest, EachStepLastsTheCurrentPhysicsStep) {
  physics->setGravity(Vec3(0));
  RigidBody& body = ball("Ball", {0, 0, 0});
  body.velocity = {1, 0, 0};
  // At 1 m/s the distance covered equals the step length. The length grows and then shrinks, so
  // one remembered from the first frame would move the body 0.02 instead of 0.05 in the second.
  for (float step : {0.02f, 0.05f, 0.01f}) {
    SCOPED_TRACE(step);
    engine.time().fixedDeltaTime = step;
    const float before = body.transform().position().x;
    engine.frame(step);
    EXPECT_NEAR(body.transform().position().x - before, step, 1e-5);
  }
}

TEST_F(PhysicsTest, TeleportingABodyKeepsItsSpeed) {
  physics->setGravity(Vec3(0));
  RigidBody& body = ball("Ball", {0, 0, 0});
  body.velocity = {0, 0, 2};
  runSeconds(0.1f);
  // The jump replaces the 0.2 m travelled so far but not the 2 m/s, so another 0.1 s ends at z
  // 5.2.
  body.setPosition({5, 5, 5});
  runSeconds(0.1f);
  EXPECT_NEAR(body.position().x, 5, 1e-4);
  EXPECT_NEAR(body.position().z, 5.2f, 1e-3);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(PhysicsTest, RestingBodiesWakeWhenTheirSupportOrGravityChanges) {
  struct Case {
    const char* what;
    void (*change)(Engine&, BoxCollider& floor, RigidBody& body);
  };
  const Case cases[] = {
      {"floor destroyed",
       [](Engine& e, BoxCollider& floor, RigidBody&) { e.destroy(floor.object()); }},
      {"floor switched off",
       [](Engine&, BoxCollider& floor, RigidBody&) { floor.setEnabled(false); }},
      {"floor moved away",
       [](Engine&, BoxCollider& floor, RigidBody&) {
         // The slab is 40 m wide, so its near edge ends up at x 80, well clear of the ball.
         floor.transform().setPosition({100, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCollider& floor = ground();
    RigidBody& body = ball("Ball", {0, 0.5f, 0});
    runSeconds(3);  // long enough to fall asleep
    ASSERT_NEAR(body.position().y, 0.5f, 0.02f);
    // The first row destroys the floor, after which a plain reference would dangle. The Ref reads
    // as null once the object is gone, so only a floor that still exists is destroyed at the end
    // of the row.
    Ref<SceneObject> floorObject(&floor.object());
    c.change(engine, floor, body);
    runSeconds(0.5f);
    // Half a second of free fall is 1.28 m, from 0.5 to about -0.78; a body left asleep would
    // still be at 0.5.
    EXPECT_LT(body.position().y, -0.5f);
    engine.destroy(body.object());
    if (SceneObject* o = floorObject.get()) {
      engine.destroy(*o);
    }
  }
}

TEST_F(PhysicsTest, AFloatingBodyDropsWhenItsGravityIsSwitchedOn) {
  RigidBody& apple = ball("Apple", {0, 5, 0});
  apple.useGravity = false;
  runSeconds(3);
  EXPECT_NEAR(apple.position().y, 5, 1e-4);
  // Setting the field has to be enough to get a body moving that has hovered still for three
  // seconds.
  apple.useGravity = true;
  runSeconds(0.5f);
  EXPECT_LT(apple.position().y, 4);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(PhysicsTest, CollidersBelowABodyAreItsShape) {
  ground();
  RigidBody* cart = nullptr;
  BoxCollider* wheel = nullptr;
  make("Cart", {0, 3, 0}, [&](SceneObject& o) {
    cart = &o.addComponent<RigidBody>();
    cart->freezeRotation = true;
    // The cart has no collider of its own. Its wheel is added while the cart is still inactive, so
    // body and shape come to life together.
    SceneObject& w = engine.createObject("Wheel", &o);
    w.transform().setLocalPosition({0, -1, 0});
    wheel = &w.addComponent<BoxCollider>();
  });
  runSeconds(2);
  // The wheel's centre is 1 m below the cart and its half height is 0.5, so the cart rests at 1.5.
  EXPECT_NEAR(cart->position().y, 1.5f, 0.05f);  // the wheel's bottom on the ground
  auto hit = physics->raycast({0, 0.5f, -5}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, wheel);
  EXPECT_EQ(hit->rigidbody, cart);

  // Moving the wheel within the cart reshapes the body.
  wheel->transform().setLocalPosition({0, -2, 0});
  // Raised first, because the wheel now hangs 2 m down and its bottom, at 2.5 m below the cart,
  // would otherwise start inside the ground.
  cart->transform().setPosition({0, 4, 0});
  runSeconds(2);
  EXPECT_NEAR(cart->position().y, 2.5f, 0.05f);

  // A kinematic cart keeps its wheel where it is.
  cart->isKinematic = true;
  runSeconds(0.5f);
  EXPECT_NEAR(cart->position().y, 2.5f, 1e-4);
  ASSERT_TRUE(physics->raycast({0, 0.5f, -5}, {0, 0, 1}).has_value());

  // Without its wheel a dynamic cart has nothing to stand on.
  cart->isKinematic = false;
  // The cart loses its only collider while at rest, so it must wake and fall about 5 m in the next
  // second.
  wheel->setEnabled(false);
  runSeconds(1);
  EXPECT_LT(cart->position().y, 0);
}

}  // namespace
}  // namespace rl::test
