/*
 * Checks raycasts, linecasts, swept shapes and sphere overlaps, first against small scenes whose
 * distances are easy to work out and finally against Bullet's own ray test on a random field. Many
 * queries run before a single step has been simulated, so colliders must be found as soon as their
 * objects are active and must follow later changes without waiting for a frame. RayScene supplies
 * a fixed row of three boxes for the filter and ordering tests, while the others build their
 * scenes on the plain physics fixture.
 */
#include <btBulletCollisionCommon.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl::test {
namespace {

/// Along +Z from the origin: a trigger at z 2 (layer 0), a wall at z 5 (layer 0) and a
/// wall at z 10 (layer 3), each a unit box.
class RayScene : public PhysicsTest {
 protected:
  void SetUp() override {
    // Has to come first: it installs physics and fetches the service that the boxes and queries
    // rely on.
    PhysicsTest::SetUp();
    box("Trigger", {0, 0, 2}, Vec3(1), 0, true);
    box("Near", {0, 0, 5});
    box("Far", {0, 0, 10}, Vec3(1), 3);
  }
};

TEST_F(RayScene, RaycastFindsTheNearestColliderTheMaskAndTriggerChoiceAllow) {
  struct Case {
    const char* what;
    // One bit per layer: ~1u clears bit 0, which hides the trigger and the near wall and leaves
    // the far wall on layer 3.
    uint32_t mask;
    QueryTriggers triggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {"triggers count", kAllLayers, QueryTriggers::Collide, Physics::kInfinity, "Trigger", 1.5f},
      {"triggers ignored", kAllLayers, QueryTriggers::Ignore, Physics::kInfinity, "Near", 4.5f},
      {"layer 0 masked out", ~1u, QueryTriggers::Collide, Physics::kInfinity, "Far", 9.5f},
      {"only an empty layer", 1u << 5, QueryTriggers::Collide, Physics::kInfinity, nullptr, 0},
      {"too short", kAllLayers, QueryTriggers::Ignore, 4.0f, nullptr, 0},
      {"just long enough", kAllLayers, QueryTriggers::Ignore, 4.6f, "Near", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The direction has length 2 on purpose. Distances must still come out in metres, so the near
    // wall's face is at 5 - 0.5 = 4.5 and not at half that.
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    // The ray starts at the origin and runs along z, so the hit's z equals its distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3);
    EXPECT_EQ(hit->transform, &hit->collider->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);
  }
}

TEST_F(RayScene, RaycastAllListsEveryColliderNearestFirst) {
  struct Case {
    QueryTriggers triggers;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{QueryTriggers::Collide, {"Trigger", "Near", "Far"}},
                        Case{QueryTriggers::Ignore, {"Near", "Far"}}}) {
    std::vector<std::string> names;
    // Below any real distance, so the first hit passes; after that each hit must be strictly
    // farther than the one before.
    float last = -1;
    for (const RaycastHit& hit :
         physics->raycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, c.triggers)) {
      names.push_back(hit.collider->object().name());
      EXPECT_GT(hit.distance, last);
      last = hit.distance;
    }
    EXPECT_EQ(names, c.names);
  }
  // From the far side the order turns round.
  auto back = physics->raycastAll({0, 0, 20}, {0, 0, -1}, 100, kAllLayers, QueryTriggers::Ignore);
  // An assertion that ends the test, since the next line indexes the list.
  ASSERT_EQ(back.size(), 2u);
  // Going back from z 20 the ray meets the far wall after 9.5 m and the near wall after 14.5 m.
  EXPECT_EQ(back[0].collider->object().name(), "Far");
}

TEST_F(RayScene, LinecastStopsAtItsEndPoint) {
  // The line starts beyond the trigger and ends 0.1 m short of the wall's face at z 4.5.
  EXPECT_FALSE(physics->linecast({0, 0, 3}, {0, 0, 4.4f}).has_value());
  auto hit = physics->linecast({0, 0, 3}, {0, 0, 7});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->object().name(), "Near");
  // Measured from the start of the line: 4.5 - 3.
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3);
}

TEST_F(PhysicsTest, SweptShapesStopWhereTheyFirstTouch) {
  ground();
  // It spans y 1.5 to 2.5 with its near face at z 4.5, out of the way of the ball dropped at z 0.
  box("Wall", {0, 2, 5});
  // A ball dropped from 5 m touches the ground when its centre is one radius above it.
  auto down = physics->sphereCast({0, 5, 0}, 0.5f, {0, -1, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->collider->object().name(), "Ground");
  EXPECT_NEAR(down->distance, 4.5f, 0.02f);
  EXPECT_NEAR(down->normal.y, 1, 1e-3);
  // The point lies on the touched surface, not at the ball's centre, which stops at y 0.5.
  EXPECT_NEAR(down->point.y, 0, 0.02f);

  // A standing capsule (cap centres 1.5 and 2.5 m up) walks into the wall's face at z 4.5.
  auto ahead = physics->capsuleCast({0, 1.5f, 0}, {0, 2.5f, 0}, 0.5f, {0, 0, 1}, 10);
  ASSERT_TRUE(ahead.has_value());
  EXPECT_EQ(ahead->collider->object().name(), "Wall");
  // The distance is how far the capsule travels: 4.5 to the face less its radius of 0.5.
  EXPECT_NEAR(ahead->distance, 4.0f, 0.02f);
  // Passing above the wall it meets nothing.
  EXPECT_FALSE(physics->capsuleCast({0, 4, 0}, {0, 5, 0}, 0.4f, {0, 0, 1}, 10).has_value());
  // The mask applies to sweeps as to rays.
  EXPECT_FALSE(physics->sphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 10, 1u << 4).has_value());
}

TEST_F(PhysicsTest, OverlapSphereFindsEachTouchingColliderOnce) {
  box("AtOne", {1, 0, 0});
  box("AtThree", {3, 0, 0}, Vec3(1), 2);
  box("AtSix", {6, 0, 0});
  box("Zone", {-2, 0, 0}, Vec3(1), 0, true);
  auto names = [&](uint32_t mask, QueryTriggers triggers) {
    std::vector<std::string> out;
    for (Collider* c : physics->overlapSphere({0, 0, 0}, 4, mask, triggers)) {
      out.push_back(c->object().name());
    }
    // Sorted so that the test does not depend on the order of the results. A collider reported
    // twice would still show as a repeated name.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(kAllLayers, QueryTriggers::Collide),
            (std::vector<std::string>{"AtOne", "AtThree", "Zone"}));
  EXPECT_EQ(names(kAllLayers, QueryTriggers::Ignore),
            (std::vector<std::string>{"AtOne", "AtThree"}));
  // The mask drops the box and the zone on layer 0, though both are within reach.
  EXPECT_EQ(names(1u << 2, QueryTriggers::Collide), (std::vector<std::string>{"AtThree"}));
  // The ball reaches x 4; the face of the box at 6 is at 5.5.
  EXPECT_TRUE(physics->overlapSphere({0, 0, 0}, 4, 1u << 7).empty());
}

TEST_F(PhysicsTest, OverlapSphereMeasuresToTheShapeNotToItsBounds) {
  // Everything but the turned box has its nearest face 2.9 m from the origin. The box at
  // (3, 0, 3) turned 45 degrees about y shows the origin a face 3.74 m away, while the
  // corner of its bounds is only 3.24 m away.
  SceneObject& turned = box("Turned", {3, 0, 3}).object();
  turned.transform().setRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
  // The shape is shifted from its object: its centre is at -6 + 2.6 = -3.4 and its near face at
  // -2.9. Measured from the object's own position it would be out of reach of every radius below.
  make("Offset", {0, 0, -6},
       [](SceneObject& o) { o.addComponent<BoxCollider>().center = Vec3(0, 0, 2.6f); });
  make("Ball", {0, 0, 3.4f}, [](SceneObject& o) { o.addComponent<SphereCollider>(); });
  make("Pill", {-3.4f, 0, 0}, [](SceneObject& o) { o.addComponent<CapsuleCollider>(); });
  // The one shape here with a RigidBody, so colliders that belong to a body are measured like the
  // rest.
  ball("Body", {0, -3.4f, 0});
  auto names = [&](float radius) {
    std::vector<std::string> out;
    for (Collider* c : physics->overlapSphere({0, 0, 0}, radius)) {
      out.push_back(c->object().name());
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  // 2.85 and 2.95 lie on either side of the common distance of 2.9, so an error of more than 0.05
  // m in any of the four shapes shows up.
  EXPECT_EQ(names(2.85f), (std::vector<std::string>{}));
  EXPECT_EQ(names(2.95f), (std::vector<std::string>{"Ball", "Body", "Offset", "Pill"}));
  // This radius reaches the corner of the turned box's bounds at 3.24 but not its face at 3.74; a
  // test against bounds alone would list it.
  EXPECT_EQ(names(3.5f), (std::vector<std::string>{"Ball", "Body", "Offset", "Pill"}));
  EXPECT_EQ(names(3.8f), (std::vector<std::string>{"Ball", "Body", "Offset", "Pill", "Turned"}));
}

TEST_F(PhysicsTest, HitsNameTheBodyAColliderMovesWith) {
  RigidBody& body = ball("Crate", {0, 0, 5});
  // The handle has no RigidBody of its own and is added when the crate is already active, so the
  // hit must find the body on its parent.
  SceneObject& handle = engine.createObject("Handle", &body.object());
  handle.transform().setLocalPosition({0, 2, 0});
  handle.addComponent<BoxCollider>();
  physics->setGravity(Vec3(0));

  auto onBall = physics->raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(onBall.has_value());
  EXPECT_EQ(onBall->rigidbody, &body);
  EXPECT_NEAR(onBall->distance, 4.5f, 1e-3);
  auto onHandle = physics->raycast({0, 2, 0}, {0, 0, 1});
  ASSERT_TRUE(onHandle.has_value());
  // The collider is the child that was struck, while the body is the parent's.
  EXPECT_EQ(onHandle->collider->object().name(), "Handle");
  EXPECT_EQ(onHandle->rigidbody, &body);
}

TEST_F(PhysicsTest, QueriesFollowTransformsMovedBetweenSteps) {
  BoxCollider& crate = box("Crate", {0, 0, 5});
  auto hitZ = [&] {
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 50);
    // A miss gives -1, which no hit can give, as the ray runs from z 0 towards positive z.
    return hit ? hit->point.z : -1.0f;
  };
  EXPECT_NEAR(hitZ(), 4.5f, 1e-3);
  crate.transform().setPosition({0, 0, 8});
  // No frame has run since the move: the face must already be at 8 - 0.5.
  EXPECT_NEAR(hitZ(), 7.5f, 1e-3);
  crate.transform().setLocalScale(Vec3(3));
  // The scale of 3 makes the half size 1.5, so the face comes forward to 8 - 1.5.
  EXPECT_NEAR(hitZ(), 6.5f, 1e-3);
  crate.center = {0, 0, -1};  // scaled by 3 like the box
  // The centre is a setting of the collider, not of the transform, and is followed by an explicit
  // refresh here. Its offset of -1 becomes -3, which puts the box at z 5 and its face at 5 - 1.5 =
  // 3.5.
  crate.refreshShape();
  EXPECT_NEAR(hitZ(), 3.5f, 1e-3);
  // A parent's move carries the collider too.
  SceneObject& cart = engine.createObject("Cart");
  crate.transform().setParent(&cart.transform());
  cart.transform().setPosition({0, 10, 0});
  // The crate now spans y 8.5 to 11.5, so the ray at y 0 has to miss although the crate's own
  // local position was not touched.
  EXPECT_NEAR(hitZ(), -1.0f, 1e-6);
  engine.frame();
  // After an ordinary frame the crate must still be found at its new height.
  EXPECT_TRUE(physics->raycast({0, 10, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsTest, SwitchedOffOrDestroyedCollidersAreNotHit) {
  struct Case {
    const char* what;
    void (*off)(Engine&, BoxCollider&);
    void (*on)(Engine&, BoxCollider&);  // null: gone for good
  };
  const Case cases[] = {
      {"component disabled", [](Engine&, BoxCollider& b) { b.setEnabled(false); },
       [](Engine&, BoxCollider& b) { b.setEnabled(true); }},
      {"object deactivated", [](Engine&, BoxCollider& b) { b.object().setActive(false); },
       [](Engine&, BoxCollider& b) { b.object().setActive(true); }},
      {"component destroyed", [](Engine& e, BoxCollider& b) { e.destroy(b); }, nullptr},
      {"object destroyed", [](Engine& e, BoxCollider& b) { e.destroy(b.object()); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxCollider& crate = box("Crate", {0, 0, 5});
    // A frame runs first, so the collider is taken out of a world that has already been running.
    engine.frame();
    ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}).has_value());
    c.off(engine, crate);
    // Asked with no frame in between: switching off or destroying must hide the collider from rays
    // and overlaps at once.
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}).has_value());
    EXPECT_TRUE(physics->overlapSphere({0, 0, 5}, 1).empty());
    engine.frame();
    // Rows without a way back have lost the collider by now, so the crate reference may be used
    // only inside this branch.
    if (c.on != nullptr) {
      c.on(engine, crate);
      EXPECT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}).has_value());
      engine.destroy(crate.object());
    }
  }
}

TEST_F(PhysicsTest, MeshColliderTakesItsOwnTrianglesOrTheObjectsMesh) {
  const std::vector<Vec3> quad{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
  // Two triangles make up the square. Their corners are ordered so that both normals point up,
  // towards the rays.
  const std::vector<int> tris{0, 2, 1, 0, 3, 2};
  make("Listed", {0, 0, 0}, [&](SceneObject& o) {
    auto& m = o.addComponent<MeshCollider>();
    m.vertices = quad;
    m.triangles = tris;
  });
  make("FromFilter", {10, 1, 0}, [&](SceneObject& o) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = quad;
    mesh->submeshes = {tris};
    // The collider gets no triangles of its own here, so it has to take them from this mesh.
    o.addComponent<MeshFilter>().mesh = mesh;
    o.addComponent<MeshCollider>();
  });
  // The ray lands on the diagonal shared by the two triangles, so a gap between them would show as
  // a miss.
  auto listed = physics->raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(listed->collider->object().name(), "Listed");
  EXPECT_NEAR(listed->distance, 5, 1e-3);
  // This square lies at y 1 and spans x 8 to 12: the ray at x 11 hits it and the later one at x 13
  // passes beside it.
  auto filtered = physics->raycast({11, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(filtered.has_value());
  EXPECT_NEAR(filtered->point.y, 1, 1e-3);
  EXPECT_FALSE(physics->raycast({13, 5, 1}, {0, -1, 0}).has_value());
}

TEST_F(PhysicsTest, MeshColliderWithBadTrianglesSaysSoAndKeepsTheGoodOnes) {
  // Must exist before the objects are made, because the messages expected below come out while
  // they are set up and activated.
  LogCapture log;
  make("Broken", {0, 0, 0}, [&](SceneObject& o) {
    auto& m = o.addComponent<MeshCollider>();
    m.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    // The second triangle uses index 7 where only 0 to 2 exist. It is the one to be dropped, while
    // the first must still stop the ray at the end.
    m.triangles = {0, 2, 1, 0, 7, 1};
  });
  make("Empty", {5, 0, 0}, [&](SceneObject& o) { o.addComponent<MeshCollider>(); });
  EXPECT_TRUE(log.contains("MeshCollider on /Broken: 1 triangles point past the 3 vertices"));
  EXPECT_TRUE(log.contains("MeshCollider on /Empty: no triangles"));
  EXPECT_TRUE(physics->raycast({0, 2, -0.5f}, {0, -1, 0}).has_value());
}

TEST_F(PhysicsTest, RaycastAgreesWithBulletsOwnRayTestOverAMixedField) {
  // Turned and scaled boxes, balls, capsules and a body made of two parts, hit by rays from
  // everywhere: the distance and normal of the nearest hit must match what Bullet's general
  // ray test finds in the same world. Bullet's test stops up to about a centimetre short of
  // a box face and may catch a ray that only grazes an edge, so a few rays may differ.
  std::mt19937 rng(11);
  // The generator is seeded with a constant, so repeated runs of the same build meet the same
  // field and the same rays.
  std::uniform_real_distribution<float> spot(-12, 12), unit(-1, 1), size(0.3f, 3);
  for (int i = 0; i < 60; ++i) {
    // Heights are squeezed to 3.6 m either way, which packs the field flatter and lets more rays
    // hit something.
    const Vec3 at(spot(rng), spot(rng) * 0.3f, spot(rng));
    const Quat turn =
        glm::angleAxis(unit(rng) * 3.1f, glm::normalize(Vec3(unit(rng), 1, unit(rng))));
    make("Shape" + std::to_string(i), at, [&](SceneObject& o) {
      o.transform().setRotation(turn);
      // The 60 shapes divide into 15 of each kind.
      switch (i % 4) {
        case 0:
          o.addComponent<BoxCollider>().size = Vec3(size(rng), size(rng), size(rng));
          break;
        case 1:
          o.addComponent<SphereCollider>().radius = size(rng) * 0.5f;
          break;
        case 2:
          o.addComponent<CapsuleCollider>();
          break;
        default:
          // Stretched differently along x and z, with an off-centre box, so that scale, turn and
          // offset must be combined in the right order.
          o.transform().setLocalScale(Vec3(size(rng), 1, size(rng)));
          o.addComponent<BoxCollider>().center = Vec3(0.2f, 0, 0);
      }
    });
  }
  ball("Body", {0, 0, 0});
  btCollisionWorld* world = &detail::PhysicsWorld::from(*physics).world;
  int hits = 0, disagreements = 0;
  for (int i = 0; i < 400; ++i) {
    const Vec3 from(spot(rng), spot(rng) * 0.3f, spot(rng));
    const Vec3 dir = glm::normalize(Vec3(unit(rng), unit(rng) * 0.3f, unit(rng)));
    const btVector3 a(from.x, from.y, from.z);
    // The ray ends 30 m from its start, the same reach that is given to raycast below.
    const btVector3 b(a + btVector3(dir.x, dir.y, dir.z) * 30);
    btCollisionWorld::ClosestRayResultCallback raw(a, b);
    raw.m_collisionFilterGroup = raw.m_collisionFilterMask = -1;  // level geometry too
    world->rayTest(a, b, raw);
    auto ours = physics->raycast(from, dir, 30);
    // One side hitting where the other misses counts against the limit, and there is then nothing
    // further to compare.
    if (ours.has_value() != raw.hasHit()) {
      ++disagreements;
      continue;
    }
    if (!raw.hasHit()) {
      continue;
    }
    ++hits;
    const btVector3 n = raw.m_hitNormalWorld;
    // Bullet reports the hit as a fraction of the ray, so 0.5 means 15 m. The 0.02 m allowed
    // covers its habit of stopping about a centimetre short.
    const bool sameDistance = std::abs(ours->distance - raw.m_closestHitFraction * 30) < 0.02f;
    // For unit normals a dot product above 0.98 means they are less than about 11.5 degrees apart.
    const bool sameNormal = glm::dot(ours->normal, Vec3(n.x(), n.y(), n.z())) > 0.98f;
    disagreements += !(sameDistance && sameNormal);
  }
  // Guards against an empty comparison: if nearly all rays missed, both sides would agree without
  // testing any distance or normal.
  EXPECT_GT(hits, 100);
  EXPECT_LE(disagreements, 8) << "more than 2 % of the rays";
}

}  // namespace
}  // namespace rl::test
