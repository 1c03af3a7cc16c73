#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "frontend/render/TerrainPatches.h"

namespace rl {
namespace {

/// Ground as the terrain makes it: a grid of `quads` × `quads` squares over 0..80 m on X
/// and Z, hilly, two triangles a square, rows along Z.
Mesh ground(int quads) {
  Mesh m;
  const int points = quads + 1;
  const float step = 80.0f / static_cast<float>(quads);
  for (int j = 0; j < points; ++j) {
    for (int i = 0; i < points; ++i) {
      const float x = static_cast<float>(i) * step, z = static_cast<float>(j) * step;
      m.vertices.push_back({x, 3 * std::sin(x * 0.1f) * std::cos(z * 0.07f), z});
    }
  }
  std::vector<int> triangles;
  for (int j = 0; j < quads; ++j) {
    for (int i = 0; i < quads; ++i) {
      const int a = j * points + i;
      triangles.insert(triangles.end(), {a, a + points, a + 1, a + 1, a + points, a + points + 1});
    }
  }
  m.submeshes.push_back(std::move(triangles));
  return m;
}

using Triangle = std::array<uint32_t, 3>;

std::vector<Triangle> trianglesOf(const std::vector<uint32_t>& indices, uint32_t first,
                                  uint32_t count) {
  std::vector<Triangle> out;
  for (uint32_t t = first; t + 2 < first + count; t += 3) {
    out.push_back({indices[t], indices[t + 1], indices[t + 2]});
  }
  return out;
}

// Every triangle is kept once, each patch's run holds the triangles of one square of the
// ground and its box is round them, for any number of squares across.
TEST(TerrainPatchesTest, EveryTriangleLandsOnceInThePatchOfItsSquare) {
  struct Case {
    int quads;
    int across;
    size_t patches;
  };
  // Finer patches than the grid: the two triangles of a square are filed by their centres.
  const Case cases[] = {{8, 4, 16}, {8, 1, 1}, {8, 0, 1}, {12, 5, 25}, {2, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quads << " squares, " << c.across << " patches across");
    const Mesh mesh = ground(c.quads);
    const TerrainPatches p = TerrainPatches::of(mesh, c.across);
    ASSERT_EQ(p.patches.size(), c.patches);

    std::vector<Triangle> kept;
    uint32_t next = 0;
    float lastRow = -1;
    for (const TerrainPatches::Patch& patch : p.patches) {
      EXPECT_EQ(patch.first, next) << "the runs follow one another";
      next = patch.first + patch.count;
      const float width = 80.0f / static_cast<float>(std::max(c.across, 1));
      const float quad = 80.0f / static_cast<float>(c.quads);
      EXPECT_LE(patch.bounds.size().x, width + quad + 1e-3f) << "one square's triangles";
      EXPECT_LE(patch.bounds.size().z, width + quad + 1e-3f);
      EXPECT_GE(patch.bounds.center.z, lastRow - width / 2) << "row by row along Z";
      lastRow = patch.bounds.center.z;
      for (const Triangle& t : trianglesOf(p.indices, patch.first, patch.count)) {
        for (const uint32_t i : t) {
          const Vec3 grown = glm::abs(mesh.vertices[i] - patch.bounds.center);
          EXPECT_LE(grown.x, patch.bounds.extents.x + 1e-4f);
          EXPECT_LE(grown.y, patch.bounds.extents.y + 1e-4f);
          EXPECT_LE(grown.z, patch.bounds.extents.z + 1e-4f);
        }
        kept.push_back(t);
      }
    }
    EXPECT_EQ(next, p.indices.size());
    std::vector<uint32_t> original(mesh.submeshes[0].begin(), mesh.submeshes[0].end());
    std::vector<Triangle> all = trianglesOf(original, 0, static_cast<uint32_t>(original.size()));
    std::sort(all.begin(), all.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, all);
  }
}

TEST(TerrainPatchesTest, IndicesPastTheVerticesAndEmptyMeshesGiveNoTriangles) {
  Mesh broken = ground(2);
  broken.submeshes[0].insert(broken.submeshes[0].end(), {0, 1, 999, -1, 2, 3});
  const TerrainPatches p = TerrainPatches::of(broken, 2);
  EXPECT_EQ(p.indices.size(), 2u * 2 * 6) << "the two bad triangles are left out";
  EXPECT_TRUE(TerrainPatches::of(Mesh{}, 4).patches.empty());
}

// A view of one corner of the ground draws only the patches there, neighbours in one run.
TEST(TerrainPatchesTest, AViewDrawsOnlyThePatchesItSees) {
  const Mesh mesh = ground(16);
  const TerrainPatches p = TerrainPatches::of(mesh, 4);
  std::vector<TerrainPatches::Run> runs;
  auto seenTriangles = [&](const Mat4& viewProjection) {
    TerrainPatches::seenRuns(p.patches, Frustum(viewProjection), runs);
    uint32_t n = 0;
    for (const TerrainPatches::Run& r : runs) {
      n += r.count / 3;
    }
    return n;
  };
  // The sun's box round the near corner: 0..30 m on X and Z, looking straight down.
  const Mat4 down = glm::lookAt(Vec3{15, 50, 15}, Vec3{15, 0, 15}, Vec3{0, 0, 1});
  const uint32_t corner =
      seenTriangles(glm::ortho(-15.0f, 15.0f, -15.0f, 15.0f, 1.0f, 100.0f) * down);
  EXPECT_EQ(corner, 2u * 2 * 32) << "the two by two patches of the corner, of sixteen";
  EXPECT_EQ(runs.size(), 2u) << "each row's two neighbours in one run";
  // Looking away from the ground sees none of it; from above all of it.
  const Mat4 away = glm::perspective(1.0f, 1.6f, 0.1f, 500.0f) *
                    glm::lookAt(Vec3{-10, 2, -10}, Vec3{-20, 2, -20}, Vec3{0, 1, 0});
  EXPECT_EQ(seenTriangles(away), 0u);
  const uint32_t all = seenTriangles(glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, 1.0f, 100.0f) *
                                     glm::lookAt(Vec3{40, 50, 40}, Vec3{40, 0, 40}, Vec3{0, 0, 1}));
  EXPECT_EQ(all, 16u * 16 * 2);
  EXPECT_EQ(runs.size(), 1u);
}

}  // namespace
}  // namespace rl
