/*
 * Checks the triangles that colliders hand to the navigation bake: their extent, their facing, and
 * which colliders take part. The shape tests append triangles to plain vertex and index lists and
 * pass these to a shared helper that tests each face against a point inside the shape. Facing
 * matters because reversed triangles would turn a floor's top into an underside.
 */
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/ShapeTriangles.h"

namespace rl::test {
namespace {

/// Every triangle faces away from `inside`.
void expectOutwardFaces(const std::vector<Vec3>& v, const std::vector<int>& idx,
                        const Vec3& inside) {
  ASSERT_EQ(idx.size() % 3, 0u);
  for (size_t i = 0; i < idx.size(); i += 3) {
    const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    // The normal is left unnormalised since only its sign is used. A triangle with no area gives
    // zero and therefore fails as well.
    const Vec3 n = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0) << "triangle " << i / 3;
  }
}

TEST_F(PhysicsTest, CollidersGiveWorldTrianglesOfTheirShape) {
  // A triangle count of 0 means the exact number is not checked, as it depends on how finely the
  // round shapes are divided.
  struct Case {
    const char* what;
    Collider* (*add)(SceneObject&);
    size_t triangles;
    Vec3 top;  // highest point in world space
  };
  const Case cases[] = {
      {"box",
       [](SceneObject& o) -> Collider* {
         auto& b = o.addComponent<BoxCollider>();
         b.size = {2, 4, 2};
         return &b;
       },
       12,
       {0, 12, 0}},
      {"sphere",
       [](SceneObject& o) -> Collider* {
         auto& s = o.addComponent<SphereCollider>();
         s.radius = 1;
         return &s;
       },
       0,
       {0, 11, 0}},
      {"lying capsule",
       [](SceneObject& o) -> Collider* {
         // Direction 0 lays the capsule along x, so its top is the centre plus the radius, 10 +
         // 0.5. Standing upright it would reach 11.5.
         auto& c = o.addComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3;
         c.direction = 0;
         return &c;
       },
       0,
       {0, 10.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = engine.createObject(c.what);
    o.transform().setPosition({0, 10, 0});
    Collider* collider = c.add(o);
    collider->center = {0, 0, 0};
    std::vector<Vec3> v{{99, 99, 99}};  // triangles are appended after what is there
    std::vector<int> idx;
    collider->appendWorldTriangles(v, idx);
    if (c.triangles > 0) {
      EXPECT_EQ(idx.size() / 3, c.triangles);
    }
    EXPECT_GT(idx.size(), 3u * 8);
    float top = -1e9f;
    for (int i : idx) {
      // Index 0 is the point placed there beforehand, so new indices must be offset by the
      // vertices already present. This also keeps its y of 99 out of the maximum.
      ASSERT_GE(i, 1);
      top = std::max(top, v[i].y);
    }
    EXPECT_NEAR(top, c.top.y, 1e-4);
    expectOutwardFaces(v, idx, {0, 10, 0});
  }
}

TEST_F(PhysicsTest, ALongCapsuleReachesItsFullHeightAlongItsAxis) {
  std::vector<Vec3> v;
  std::vector<int> idx;
  // The cylinder reaches 1.0 from the centre along z and the cap adds its radius of 0.5, giving
  // 1.5.
  appendRoundTriangles(0.5f, 1.0f, 2, v, idx);
  float front = -1e9f;
  for (const Vec3& p : v) {
    front = std::max(front, p.z);
  }
  EXPECT_NEAR(front, 1.5f, 1e-5);
  expectOutwardFaces(v, idx, Vec3(0));
}

TEST_F(PhysicsTest, MirroredObjectsKeepTheirFacesOutward) {
  SceneObject& o = engine.createObject("Mirrored");
  // A negative scale on one axis reverses the winding of every triangle, so the order of the
  // corners has to be swapped back.
  o.transform().setLocalScale({-1, 1, 1});
  auto& b = o.addComponent<BoxCollider>();
  std::vector<Vec3> v;
  std::vector<int> idx;
  b.appendWorldTriangles(v, idx);
  expectOutwardFaces(v, idx, Vec3(0));
}

TEST_F(PhysicsTest, OnlyEnabledSolidStaticCollidersFeedTheNavigationMesh) {
  struct Case {
    bool navigationStatic;
    bool trigger;
    bool enabled;
    bool contributes;
  };
  // Each rejected case differs from the accepted one in a single flag, so every condition is shown
  // to matter by itself.
  const Case cases[] = {
      {true, false, true, true},
      {false, false, true, false},
      {true, true, true, false},
      {true, false, false, false},
  };
  for (const Case& c : cases) {
    BoxCollider& b = box("Piece", {0, 0, 0});
    b.navigationStatic = c.navigationStatic;
    b.isTrigger = c.trigger;
    b.setEnabled(c.enabled);
    // Asked through the base type, the interface by which a collider acts as a mesh source.
    EXPECT_EQ(static_cast<NavMeshSource&>(b).contributesToNavMesh(), c.contributes)
        << c.navigationStatic << c.trigger << c.enabled;
  }
}

TEST_F(PhysicsTest, ComponentTypesAreRegisteredByName) {
  for (const char* name :
       {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "RigidBody"}) {
    // Scene text refers to components by these names, so a missing entry would leave such an
    // object without its component.
    EXPECT_NE(engine.registry().find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace rl::test
