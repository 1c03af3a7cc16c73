#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace rl {
namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PrimitiveCase {
  const char* shape;
  Vec3 size;
  int vertices;
  int triangles;
  Vec3 extents;
};

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapes, HaveTheirCountsAndBounds) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Primitives::byName(c.shape, c.size);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), c.vertices);
  EXPECT_EQ(mesh->triangleCount(), c.triangles);
  EXPECT_EQ(mesh->subMeshCount(), 1);
  EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
  EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
  expectNear(mesh->bounds.center, Vec3{0});
  expectNear(mesh->bounds.extents, c.extents);
}

TEST_P(PrimitiveShapes, FaceOutwardAndAgreeWithComputedNormals) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Primitives::byName(c.shape, c.size);
  ASSERT_NE(mesh, nullptr);
  const bool flat = std::string(c.shape) == "plane";
  // Stored normals have unit length and point away from the centre (up for the plane).
  for (int i = 0; i < mesh->vertexCount(); ++i) {
    const Vec3 n = mesh->normals[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.shape << " vertex " << i;
    const Vec3 away = flat ? Vec3{0, 1, 0} : mesh->vertices[i];
    EXPECT_GT(glm::dot(n, away), 0) << c.shape << " vertex " << i;
  }
  // Every triangle is wound so that its front faces outward.
  const auto& t = mesh->submeshes[0];
  for (size_t k = 0; k < t.size(); k += 3) {
    const Vec3 a = mesh->vertices[t[k]], b = mesh->vertices[t[k + 1]],
               cc = mesh->vertices[t[k + 2]];
    const Vec3 face = glm::cross(b - a, cc - a);
    const Vec3 away = flat ? Vec3{0, 1, 0} : (a + b + cc) / 3.0f;
    EXPECT_GT(glm::dot(face, away), 0) << c.shape << " triangle " << k / 3;
  }
  // Normals computed from the triangles point the same way as the stored ones. Only the
  // doubled seam vertex at each pole of a round shape belongs to no triangle.
  Mesh recomputed = *mesh;
  recomputed.recalculateNormals();
  int unused = 0;
  for (int i = 0; i < mesh->vertexCount(); ++i) {
    if (recomputed.normals[i] == Vec3{0}) {
      ++unused;
      continue;
    }
    EXPECT_GT(glm::dot(recomputed.normals[i], mesh->normals[i]), 0.5f)
        << c.shape << " vertex " << i;
  }
  EXPECT_LE(unused, 2) << c.shape;
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveShapes,
    ::testing::Values(
        // 6 faces of 4 corners.
        PrimitiveCase{"box", {2, 4, 6}, 24, 12, {1, 2, 3}},
        PrimitiveCase{"plane", {4, 9, 2}, 4, 2, {2, 0, 1}},
        // 17 rings of 25 (seam doubled); the pole bands give one triangle per segment.
        PrimitiveCase{"sphere", {2, 0, 0}, 17 * 25, 2 * 24 * 15, {1, 1, 1}},
        // Side of 2 rings, two caps of a centre and a ring each.
        PrimitiveCase{"cylinder", {2, 3, 0}, 2 * 25 + 2 * 26, 4 * 24, {1, 1.5f, 1}},
        // Two half spheres of 9 rings joined by a straight band.
        PrimitiveCase{"capsule", {1, 3, 0}, 18 * 25, 2 * 24 + 15 * 48, {0.5f, 1.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.shape); });

TEST(Primitives, CapsuleNeverShorterThanItsWidthAndUnknownNamesGiveNothing) {
  auto squat = Primitives::capsule(2, 1);
  expectNear(squat->bounds.extents, Vec3{1, 1, 1});
  EXPECT_EQ(Primitives::byName("cone", Vec3{1}), nullptr);
  EXPECT_EQ(Primitives::byName("", Vec3{1}), nullptr);
}

TEST(Mesh, RecalculateBoundsEnclosesEveryVertex) {
  Mesh m;
  m.vertices = {{-1, 2, 0.5f}, {3, -4, 0.5f}, {0, 0, 7}};
  m.recalculateBounds();
  expectNear(m.bounds.min(), Vec3{-1, -4, 0.5f});
  expectNear(m.bounds.max(), Vec3{3, 2, 7});

  m.vertices.clear();
  m.recalculateBounds();
  expectNear(m.bounds.center, Vec3{0});
  expectNear(m.bounds.extents, Vec3{0});
}

TEST(Mesh, BoundsCarriedThroughAPlacementStayAroundTheBox) {
  const Bounds local = Bounds::fromMinMax({-1, -2, -3}, {1, 2, 3});
  // A quarter turn about Y swaps the X and Z extents; the move shifts the centre.
  const Mat4 m = glm::translate(Mat4(1), Vec3{10, 0, 0}) *
                 glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), kUp));
  const Bounds world = local.transformed(m);
  expectNear(world.center, Vec3{10, 0, 0});
  expectNear(world.extents, Vec3{3, 2, 1});
}

TEST(Mesh, RecalculateNormalsFollowsTheWinding) {
  // A quad in the XY plane whose corners run clockwise seen from −Z faces −Z.
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  ASSERT_TRUE(m.setTriangles({0, 1, 2, 0, 2, 3}));
  m.recalculateNormals();
  for (const Vec3& n : m.normals) {
    expectNear(n, Vec3{0, 0, -1});
  }

  // A vertex used by no triangle gets no direction rather than a made-up one.
  m.vertices.push_back({5, 5, 5});
  m.recalculateNormals();
  expectNear(m.normals.back(), Vec3{0});
}

TEST(Mesh, SetTrianglesGrowsSubmeshesAndRefusesBadLists) {
  Mesh m;
  m.name = "Crate";
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  ASSERT_TRUE(m.setTriangles({0, 1, 2}, 2));
  EXPECT_EQ(m.subMeshCount(), 3);
  EXPECT_TRUE(m.triangles(0).empty());
  EXPECT_EQ(m.triangles(2), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(m.triangles(7).empty());

  struct BadCase {
    std::vector<int> indices;
    int submesh;
    const char* logged;
  };
  const BadCase cases[] = {
      {{0, 1}, 0, "not a multiple of three"},
      {{0, 1, 3}, 0, "index 3 out of range"},
      {{0, -1, 2}, 0, "index -1 out of range"},
      {{0, 1, 2}, -1, "submesh -1 does not exist"},
  };
  for (const BadCase& c : cases) {
    LogCapture cap;
    EXPECT_FALSE(m.setTriangles(c.indices, c.submesh)) << c.logged;
    EXPECT_TRUE(cap.contains(c.logged)) << c.logged;
    EXPECT_TRUE(cap.contains("Crate")) << c.logged;
  }
  EXPECT_EQ(m.subMeshCount(), 3);
  EXPECT_EQ(m.triangles(2), (std::vector<int>{0, 1, 2}));
}

TEST(Mesh, ClearEmptiesEverythingButTheName) {
  auto mesh = Primitives::box(Vec3{1});
  mesh->clear();
  EXPECT_EQ(mesh->name, "Box");
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_TRUE(mesh->normals.empty());
  EXPECT_TRUE(mesh->uv.empty());
  EXPECT_EQ(mesh->subMeshCount(), 0);
  expectNear(mesh->bounds.extents, Vec3{0});
}

}  // namespace
}  // namespace rl

namespace rl {
namespace {

// The front end keeps vertex buffers by stamp: a copy or an edit must never share one
// with the mesh it came from.
TEST(MeshStampTest, CopiesAndEditsGetNewStamps) {
  auto box = Primitives::box(Vec3{1});
  const uint64_t made = box->stamp();
  const Mesh copy = *box;
  EXPECT_NE(copy.stamp(), made);
  EXPECT_EQ(box->stamp(), made) << "reading a mesh leaves its stamp";

  box->recalculateNormals();
  const uint64_t afterNormals = box->stamp();
  EXPECT_NE(afterNormals, made);
  ASSERT_TRUE(box->setTriangles({0, 1, 2}));
  EXPECT_NE(box->stamp(), afterNormals);

  Mesh other;
  const uint64_t before = other.stamp();
  other = copy;
  EXPECT_NE(other.stamp(), before);
  EXPECT_NE(other.stamp(), copy.stamp());
}

}  // namespace
}  // namespace rl
