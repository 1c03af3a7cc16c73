/*
 * Builds small scenes in an engine, runs MeshCombiner on an object named Yard and checks the mesh,
 * the groups and the objects left afterwards. The fixture makes the yard and its pieces, and keeps
 * a pointer to the newest yard's combiner for the tests to call. Parameterised tests cover the
 * vertex limit, the matching of materials to submeshes and the refusals; the others cover vertex
 * placement, extra vertex channels, the choice of meshes, the removal of children and the event.
 * Pieces are added before combining, and their order decides the order of vertices in the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tools/MeshCombiner.h"

namespace rl {
namespace {

/// A mesh of `count` vertices whose first three make one real triangle per submesh.
std::shared_ptr<Mesh> meshOf(int count, int submeshes = 1) {
  auto m = std::make_shared<Mesh>();
  // count must be at least 3, because the first three vertices are set below and the triangles use
  // them.
  m->vertices.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    m->vertices[static_cast<size_t>(i)] =
        Vec3(static_cast<float>(i % 7), static_cast<float>(i % 5), 0);
  }
  // The pattern above would put these three on one line, at (0, 0), (1, 1) and (2, 2), and the
  // triangle would have no area to take a normal from.
  m->vertices[0] = {0, 0, 0};
  m->vertices[1] = {0, 1, 0};
  m->vertices[2] = {1, 0, 0};
  for (int s = 0; s < submeshes; ++s) {
    m->setTriangles({0, 1, 2}, s);
  }
  m->recalculateBounds();
  return m;
}

// Makes a separate object on each call, so two calls with the same numbers give equal materials
// behind different pointers.
std::shared_ptr<Material> colour(float r, float g, float b) {
  auto m = std::make_shared<Material>();
  m->color = Color{r, g, b, 1};
  return m;
}

class MeshCombinerTest : public ::testing::Test {
 protected:
  // The engine member is already built when this body runs, and the render module is in place
  // before a test adds a filter or a renderer.
  MeshCombinerTest() { installRender(engine, PlatformOptions{}); }

  // A null mesh leaves a filter with nothing in it, and an empty material list becomes a single
  // white material. Both components are added either way, so tests that need one of them missing
  // create the object themselves.
  SceneObject& child(SceneObject& parent, std::shared_ptr<Mesh> mesh,
                     std::vector<std::shared_ptr<Material>> materials = {},
                     const Vec3& position = Vec3(0)) {
    SceneObject& o = engine.createObject("Piece", &parent);
    o.transform().setLocalPosition(position);
    o.addComponent<MeshFilter>().mesh = std::move(mesh);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.materials = materials.empty() ? std::vector{colour(1, 1, 1)} : std::move(materials);
    return o;
  }

  SceneObject& level() {
    SceneObject& o = engine.createObject("Yard");
    // A later call moves this pointer to the newer yard's combiner; before the first call it is
    // null.
    combiner = &o.addComponent<MeshCombiner>();
    return o;
  }

  /// Every object named "Yard" at the top of the scene.
  std::vector<SceneObject*> yards() const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : engine.roots()) {
      // Objects already being destroyed are passed over, so the count holds even while they are
      // still listed among the roots.
      if (r->name() == "Yard" && !r->isDestroying()) {
        out.push_back(r);
      }
    }
    return out;
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 5}};
  MeshCombiner* combiner = nullptr;
};

// ---- the vertex limit and splitting ----

struct LimitCase {
  // Becomes the end of the test's name, so it has to be unique within the suite and free of spaces
  // and punctuation.
  const char* name;
  std::vector<int> pieces;
  /// Vertex counts of the combined meshes made, in order.
  std::vector<int> combined;
  /// Groups of one child left as they were.
  int untouched;
  /// Objects named like the combiner's at the top of the scene afterwards.
  int yards;
};

class MeshCombinerLimitTest : public MeshCombinerTest,
                              public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MeshCombinerLimitTest, CombinedMeshesStayUnderTheLimitAndSplittingEnds) {
  const LimitCase& c = GetParam();
  SceneObject& yard = level();
  // A Ref can be asked after combining whether its piece still exists, which a plain pointer could
  // not tell.
  std::vector<Ref<SceneObject>> pieces;
  std::vector<Vec3> worldBefore;
  std::vector<const Mesh*> meshBefore;
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    // Each piece stands 3 further along X than the one before, so a piece that was moved or
    // swapped with another is noticed.
    SceneObject& p = child(yard, meshOf(c.pieces[i]), {}, Vec3(static_cast<float>(i) * 3, 0, 1));
    pieces.emplace_back(&p);
    worldBefore.push_back(p.transform().position());
    // Kept for comparing addresses later, not for reading through.
    meshBefore.push_back(p.component<MeshFilter>()->mesh.get());
  }
  const CombineResult r = combiner->combine();
  ASSERT_TRUE(r.ok()) << r.fault;

  std::vector<int> combined;
  for (const auto& g : r.groups) {
    ASSERT_TRUE(g);
    combined.push_back(g->component<MeshFilter>()->mesh->vertexCount());
  }
  EXPECT_EQ(combined, c.combined);
  EXPECT_EQ(static_cast<int>(r.untouched.size()), c.untouched);
  EXPECT_EQ(static_cast<int>(yards().size()), c.yards);
  for (int v : combined) {
    // Strictly less, as the limit itself is already too many: the cases below combine 64,999
    // vertices and split 65,000.
    EXPECT_LT(v, MeshCombiner::kVertexLimit);
  }
  // Every piece is still there, where it was, showing its own mesh; no group is empty
  // and no combiner is left on a group of one.
  for (size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_TRUE(pieces[i]) << "piece " << i;
    EXPECT_EQ(pieces[i]->component<MeshFilter>()->mesh.get(), meshBefore[i]);
    const Vec3 now = pieces[i]->transform().position();
    EXPECT_NEAR(glm::length(now - worldBefore[i]), 0, 1e-4f) << "piece " << i;
  }
  for (SceneObject* y : yards()) {
    EXPECT_GT(y->transform().childCount(), 0);
  }
  for (const auto& u : r.untouched) {
    ASSERT_TRUE(u);
    EXPECT_EQ(u->component<MeshCombiner>(), nullptr);
    EXPECT_EQ(u->component<MeshFilter>(), nullptr);
    EXPECT_EQ(u->transform().childCount(), 1);
  }
}

// A group that is too large is split in half by number of children, and each half is then treated
// the same way. Three of 40,000 make 120,000 and split into one and two; the two still make 80,000
// and split again, which leaves three groups of one and no combined mesh. Four of 20,000 make
// 80,000 and split into two pairs of 40,000, both under the limit.
INSTANTIATE_TEST_SUITE_P(
    Pieces, MeshCombinerLimitTest,
    ::testing::Values(
        LimitCase{"UnderTheLimit", {30000, 34999}, {64999}, 0, 1},
        LimitCase{"AtTheLimitSplitsIntoOnesLeftAlone", {30000, 35000}, {}, 2, 2},
        LimitCase{"ThreeLargeSplitOneAndTwoThenTwoAgain", {40000, 40000, 40000}, {}, 3, 3},
        LimitCase{
            "FourSplitIntoTwoCombinedPairs", {20000, 20000, 20000, 20000}, {40000, 40000}, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- submeshes and materials ----

struct MaterialCase {
  const char* name;
  /// Materials of the two children (by colour index), one per submesh.
  std::vector<int> first;
  std::vector<int> second;
  /// Per combined submesh: its colour index and its indices.
  std::vector<int> colours;
  // Indices count from the start of the combined mesh, so those of the second child are its own
  // plus 5.
  std::vector<std::vector<int>> submeshes;
};

class MeshCombinerMaterialTest : public MeshCombinerTest,
                                 public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MeshCombinerMaterialTest, EachMaterialGetsOneSubmeshWithShiftedIndices) {
  const MaterialCase& c = GetParam();
  // Red, blue and green, in the order the numbers in the cases refer to.
  const std::vector<std::shared_ptr<Material>> palette = {colour(1, 0, 0), colour(0, 0, 1),
                                                          colour(0, 1, 0)};
  SceneObject& yard = level();
  auto materialsOf = [&](const std::vector<int>& ids) {
    std::vector<std::shared_ptr<Material>> out;
    for (int id : ids) {
      // Each renderer its own copy, as scene data gives them.
      out.push_back(std::make_shared<Material>(*palette[static_cast<size_t>(id)]));
    }
    return out;
  };
  // Submesh s of a child is the triangle (s, s+1, s+2) of its 5 vertices.
  auto pieceMesh = [](size_t submeshes) {
    // meshOf gives one submesh, which the loop replaces before adding the others in ascending
    // order. A different triangle in each shows which submesh an index came from.
    auto m = meshOf(5);
    for (size_t s = 0; s < submeshes; ++s) {
      const int i = static_cast<int>(s);
      m->setTriangles({i, i + 1, i + 2}, i);
    }
    return m;
  };
  // Added first, this child takes vertices 0 to 4 and the next one 5 to 9.
  child(yard, pieceMesh(c.first.size()), materialsOf(c.first));
  child(yard, pieceMesh(c.second.size()), materialsOf(c.second));
  const CombineResult r = combiner->combine();
  ASSERT_TRUE(r.ok()) << r.fault;

  const Mesh& m = *yard.component<MeshFilter>()->mesh;
  const auto& materials = yard.component<MeshRenderer>()->materials;
  ASSERT_EQ(m.subMeshCount(), static_cast<int>(c.submeshes.size()));
  ASSERT_EQ(materials.size(), c.colours.size());
  for (size_t s = 0; s < c.submeshes.size(); ++s) {
    EXPECT_EQ(m.submeshes[s], c.submeshes[s]) << "submesh " << s;
    // Material s draws submesh s, so colour and indices have to agree at the same position.
    // Colours are compared rather than pointers, since each renderer was given its own copies.
    EXPECT_EQ(materials[s]->color, palette[static_cast<size_t>(c.colours[s])]->color)
        << "submesh " << s;
  }
}

// In the swapped case the second child's submesh 0 is blue: (0, 1, 2) plus 5 is (5, 6, 7), which
// joins submesh 1. Its submesh 1 is red: (1, 2, 3) plus 5 is (6, 7, 8), which joins submesh 0. A
// colour the first child lacks gets a new submesh after the existing ones.
INSTANTIATE_TEST_SUITE_P(
    Children, MeshCombinerMaterialTest,
    ::testing::Values(MaterialCase{"SameMaterialsSameOrder",
                                   {0, 1},
                                   {0, 1},
                                   {0, 1},
                                   {{0, 1, 2, 5, 6, 7}, {1, 2, 3, 6, 7, 8}}},
                      MaterialCase{
                          "DifferentMaterialsKeptApart", {0}, {1}, {0, 1}, {{0, 1, 2}, {5, 6, 7}}},
                      MaterialCase{"SameMaterialOneSubmesh", {2}, {2}, {2}, {{0, 1, 2, 5, 6, 7}}},
                      MaterialCase{"SwappedOrderFollowsTheMaterial",
                                   {0, 1},
                                   {1, 0},
                                   {0, 1},
                                   {{0, 1, 2, 6, 7, 8}, {1, 2, 3, 5, 6, 7}}},
                      MaterialCase{"FewerSubmeshesAddNothingToTheRest",
                                   {0, 1},
                                   {0},
                                   {0, 1},
                                   {{0, 1, 2, 5, 6, 7}, {1, 2, 3}}},
                      MaterialCase{"MoreSubmeshesThanTheFirstAreKept",
                                   {0},
                                   {0, 1},
                                   {0, 1},
                                   {{0, 1, 2, 5, 6, 7}, {6, 7, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- where the vertices go ----

TEST_F(MeshCombinerTest, VerticesLandAtTheirWorldPlaceWhateverTheCombinerStandsAt) {
  SceneObject& yard = level();
  // The yard is moved and turned away from the origin, and the shed adds a turn and a scale of its
  // own, so a result that left out either transform would miss the expected places.
  yard.transform().setPosition({100, 0, 0});
  yard.transform().setEulerAngles({0, 45, 0});
  SceneObject& shed = engine.createObject("Shed", &yard);
  shed.transform().setLocalPosition({5, 1, 0});
  shed.transform().setLocalEulerAngles({0, 90, 0});
  shed.transform().setLocalScale({2, 2, 2});
  // This box lies two levels below the yard, so the combiner has to reach past its direct
  // children.
  SceneObject& a = child(shed, Primitives::box(Vec3{1}), {}, {0, 1, 0});
  SceneObject& b = child(yard, Primitives::box(Vec3{1, 2, 3}), {}, {-4, 0, 7});
  const Mesh& boxA = *a.component<MeshFilter>()->mesh;
  const Mesh& boxB = *b.component<MeshFilter>()->mesh;
  ASSERT_TRUE(combiner->combine().ok());

  const Mesh& m = *yard.component<MeshFilter>()->mesh;
  EXPECT_EQ(m.name, "CombineMesh");
  ASSERT_EQ(m.vertexCount(), boxA.vertexCount() + boxB.vertexCount());
  for (int i = 0; i < boxA.vertexCount(); ++i) {
    // The combined vertices are compared with world positions as they stand, without passing
    // through the yard's transform, so the mesh itself holds world coordinates.
    const Vec3 want = a.transform().transformPoint(boxA.vertices[static_cast<size_t>(i)]);
    EXPECT_NEAR(glm::length(m.vertices[static_cast<size_t>(i)] - want), 0, 1e-4f) << i;
  }
  // The box in the shed comes first, so the vertices of the second box start right after it.
  const size_t shift = boxA.vertices.size();
  for (int i = 0; i < boxB.vertexCount(); ++i) {
    const Vec3 want = b.transform().transformPoint(boxB.vertices[static_cast<size_t>(i)]);
    EXPECT_NEAR(glm::length(m.vertices[shift + static_cast<size_t>(i)] - want), 0, 1e-4f) << i;
  }
  // Normals are worked out again from the world-space triangles: unit length, and the
  // bounds hold every vertex.
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  for (const Vec3& n : m.normals) {
    EXPECT_NEAR(glm::length(n), 1, 1e-4f);
  }
  for (const Vec3& v : m.vertices) {
    // Each vertex is moved a ten-thousandth of the way towards the centre first, since one lying
    // exactly on the edge of the bounds could otherwise fail by rounding.
    EXPECT_TRUE(m.bounds.contains(v + (m.bounds.center - v) * 1e-4f));
  }
}

TEST_F(MeshCombinerTest, PointsDivideByWAndTangentsTurnWithoutMoving) {
  // A matrix with a projective row: x and y doubled, w grows with z.
  Mat4 m(1);
  // glm indexes by column first, so m[2][3] is the share of w that comes from z, and m[3] is the
  // translation.
  m[0][0] = 2;
  m[1][1] = 2;
  m[2][3] = 1;  // w = z + 1
  m[3] = Vec4(4, 0, 0, 1);
  const Vec3 points[] = {{1, 1, 0}, {1, 1, 1}, {0, 0, 3}};
  // (1, 1, 1) becomes (6, 2, 1) with w = 2, and dividing gives (3, 1, 0.5). (0, 0, 3) becomes (4,
  // 0, 3) with w = 4, which gives (1, 0, 0.75).
  const Vec3 wantPoints[] = {{6, 2, 0}, {3, 1, 0.5f}, {1, 0, 0.75f}};
  std::vector<Vec3> out(5, Vec3(-1));
  // The offset says where writing starts and is moved on past what was written: 2 + 3 = 5. The -1
  // still found at index 1 shows that earlier slots are left alone.
  int offset = 2;
  MeshCombiner::GetVertices(3, points, out.data(), offset, m);
  EXPECT_EQ(offset, 5);
  EXPECT_EQ(out[1], Vec3(-1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(glm::length(out[static_cast<size_t>(2 + i)] - wantPoints[i]), 0, 1e-5f) << i;
  }

  const Mat4 turn =
      glm::rotate(glm::translate(Mat4(1), Vec3(9, 9, 9)), glm::radians(90.0f), Vec3(0, 1, 0)) *
      glm::scale(Mat4(1), Vec3(3));
  const Vec4 tangents[] = {{1, 0, 0, -1}, {0, 0, 2, 1}};
  std::vector<Vec4> turned(2);
  offset = 0;
  MeshCombiner::GetTangents(2, tangents, turned.data(), offset, turn);
  EXPECT_EQ(offset, 2);
  // (1, 0, 0) turns to -Z, is scaled to length 3 and brought back to length 1, and the shift of 9
  // leaves no trace. The fourth component is a sign and passes through unchanged.
  EXPECT_NEAR(glm::length(turned[0] - Vec4(0, 0, -1, -1)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(turned[1] - Vec4(1, 0, 0, 1)), 0, 1e-5f);
}

TEST_F(MeshCombinerTest, TextureChannelsStayOnTheirOwnVertices) {
  SceneObject& yard = level();
  auto withUv = meshOf(3);
  withUv->uv = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
  withUv->uv2 = {{1, 1}, {1, 1}, {1, 1}};
  withUv->colors = {Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}};
  withUv->tangents = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  auto bare = meshOf(4);
  bare->colors = {Color{0, 1, 0, 1}, Color{0, 1, 0, 1}, Color{0, 1, 0, 1}, Color{0, 1, 0, 1}};
  // The mesh without texture coordinates goes first, so its four vertices must be filled in ahead
  // of the other's. Without that, the first real coordinate would sit at index 0 instead of 4.
  child(yard, bare);
  child(yard, withUv);
  ASSERT_TRUE(combiner->combine().ok());
  const Mesh& m = *yard.component<MeshFilter>()->mesh;
  ASSERT_EQ(m.vertexCount(), 7);
  // The first channel is kept, zero on the child that had none.
  ASSERT_EQ(m.uv.size(), 7u);
  EXPECT_EQ(m.uv[3], Vec2(0));
  EXPECT_EQ(m.uv[4], Vec2(0.1f, 0.2f));
  EXPECT_EQ(m.uv[6], Vec2(0.5f, 0.6f));
  // The second channel only one child had is dropped; colours every child had are kept.
  EXPECT_TRUE(m.uv2.empty());
  ASSERT_EQ(m.colors.size(), 7u);
  EXPECT_EQ(m.colors[0], (Color{0, 1, 0, 1}));
  EXPECT_EQ(m.colors[6], (Color{1, 0, 0, 1}));
  ASSERT_EQ(m.tangents.size(), 7u);
  // Tangents are padded like the first texture channel: zero on the child that had none.
  EXPECT_EQ(m.tangents[0], Vec4(0));
  EXPECT_EQ(m.tangents[5], Vec4(1, 0, 0, 1));
}

TEST_F(MeshCombinerTest, OnlyDrawnMeshesOfActiveChildrenAreTaken) {
  SceneObject& yard = level();
  child(yard, meshOf(3));
  child(yard, meshOf(4));
  // The meshes to be left out have 100 to 400 vertices against 3 and 4 for those taken, so the
  // total would show which one got in by mistake.
  SceneObject& off = child(yard, meshOf(100));
  off.setActive(false);
  SceneObject& hidden = child(yard, meshOf(200));
  hidden.component<MeshRenderer>()->setEnabled(false);
  SceneObject& colliderOnly = engine.createObject("ColliderMesh", &yard);
  // It has a filter but no renderer, so it is not drawn and must not be taken.
  colliderOnly.addComponent<MeshFilter>().mesh = meshOf(300);
  child(yard, nullptr);                                // a filter with no mesh: skipped everywhere
  SceneObject& unshadowed = child(yard, meshOf(400));  // drawn otherwise than the first
  unshadowed.component<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
  const CombineResult r = combiner->combine();
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.meshes, 2);
  EXPECT_EQ(yard.component<MeshFilter>()->mesh->vertexCount(), 7);
}

// ---- refusals leave the scene as it was ----

struct RefusalCase {
  const char* name;
  /// Vertex counts of the children; 0 is a child with a mesh filter but no mesh, -1 a
  /// child with no mesh components at all.
  std::vector<int> pieces;
  const char* line;
};

class MeshCombinerRefusalTest : public MeshCombinerTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MeshCombinerRefusalTest, OneLineAndNothingChanges) {
  const RefusalCase& c = GetParam();
  SceneObject& yard = level();
  std::vector<SceneObject*> pieces;
  for (int n : c.pieces) {
    if (n < 0) {
      pieces.push_back(&engine.createObject("Post", &yard));
    } else {
      pieces.push_back(&child(yard, n == 0 ? nullptr : meshOf(n)));
    }
  }
  // Counted once the scene is built, so a difference afterwards comes from combine, for instance
  // from a group that a split had made.
  const size_t roots = engine.roots().size();
  // Opened after the scene is built, so that what it counts comes from the combine call.
  LogCapture log;
  const CombineResult r = combiner->combine();
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(c.line)) << r.fault;
  EXPECT_TRUE(log.contains("/Yard")) << r.fault;
  EXPECT_EQ(engine.roots().size(), roots);
  EXPECT_EQ(yard.component<MeshFilter>(), nullptr);
  EXPECT_EQ(yard.component<MeshRenderer>(), nullptr);
  EXPECT_NE(yard.component<MeshCombiner>(), nullptr);
  ASSERT_EQ(yard.transform().childCount(), static_cast<int>(pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The same objects in the same order, which shows that no child was moved to another group
    // before the refusal.
    EXPECT_EQ(&yard.transform().child(static_cast<int>(i))->object(), pieces[i]);
  }
}

// A single mesh cannot be divided, so one that reaches 65,000 vertices by itself makes the whole
// combine refuse, even beside pieces that would fit. Children without a mesh count as nothing to
// combine, not as empty meshes.
INSTANTIATE_TEST_SUITE_P(
    Objects, MeshCombinerRefusalTest,
    ::testing::Values(RefusalCase{"NoChildren", {}, "no mesh below the object"},
                      RefusalCase{"ChildrenWithoutMeshes", {-1, 0, -1}, "no mesh below the object"},
                      RefusalCase{"OnePieceOverTheLimit", {10, 70000, 10}, "holds 70000 vertices"},
                      RefusalCase{"OnePieceAtTheLimit", {65000, 10}, "holds 65000 vertices"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- DestroyChildren ----

TEST_F(MeshCombinerTest, DestroyChildrenTakesEveryMeshObjectButKeepsTheRest) {
  SceneObject& yard = level();
  SceneObject& hut = child(yard, meshOf(3));
  child(hut, meshOf(3));  // destroyed with its parent before its own turn
  child(yard, meshOf(3));
  SceneObject& trigger = engine.createObject("Trigger", &yard);
  combiner->DestroyChildren();
  // The count is already right straight after the call, with no engine step in between.
  ASSERT_EQ(yard.transform().childCount(), 1);
  EXPECT_EQ(&yard.transform().child(0)->object(), &trigger);
  EXPECT_FALSE(yard.isDestroying());
}

// ---- createEvent ----

TEST_F(MeshCombinerTest, CreateEventListenersHearEachCombinedGroupOnce) {
  struct Heard {
    std::string path;
    std::string folder;
  };
  struct Case {
    bool combineToPrefab;
    std::vector<int> pieces;
    int heard;
  };
  // With combineToPrefab off the listener is not called. Four of 20,000 form two combined groups
  // and so two calls, while 30,000 and 35,000 reach the limit together, split into groups of one
  // and cause no call.
  for (const Case& c :
       {Case{false, {3, 4}, 0}, Case{true, {3, 4}, 1}, Case{true, {20000, 20000, 20000, 20000}, 2},
        Case{true, {30000, 35000}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.combineToPrefab << " " << c.pieces.size());
    // Yards of the case before, which may be two after a split, are removed first. yards() returns
    // a list of its own, so destroying objects does not disturb the loop.
    for (SceneObject* y : yards()) {
      engine.destroy(*y);
    }
    SceneObject& yard = level();
    for (int n : c.pieces) {
      child(yard, meshOf(n));
    }
    combiner->combineToPrefab = c.combineToPrefab;
    combiner->folderPatch = "Assets/Levels/";
    std::vector<Heard> kept;
    int removedHeard = 0;
    // The listeners refer to kept and removedHeard, which last for this pass of the loop; the next
    // pass makes a new yard with a combiner of its own.
    const auto keep =
        combiner->createEvent.addListener([&](SceneObject& o, const std::string& folder) {
          kept.push_back({o.path(), folder});
        });
    const auto gone = combiner->createEvent.addListener(
        [&](SceneObject&, const std::string&) { ++removedHeard; });
    EXPECT_NE(keep, gone);
    // Removal goes by the handle that addListener returned, and a second removal of the same
    // handle reports false.
    EXPECT_TRUE(combiner->createEvent.removeListener(gone));
    EXPECT_FALSE(combiner->createEvent.removeListener(gone));
    EXPECT_EQ(combiner->createEvent.listenerCount(), 1);
    ASSERT_TRUE(combiner->combine().ok());
    EXPECT_EQ(removedHeard, 0);
    ASSERT_EQ(static_cast<int>(kept.size()), c.heard);
    for (const Heard& h : kept) {
      // Groups made by a split both stand at the top of the scene under the name Yard, so they
      // report the same path.
      EXPECT_EQ(h.path, "/Yard");
      EXPECT_EQ(h.folder, "Assets/Levels/");
    }
  }
}

}  // namespace
}  // namespace rl
