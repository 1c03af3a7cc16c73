// Navigation costs: moving a crowd of agents each frame (through the service and, for
// comparison, Detour's crowd alone), baking a level of about 10,000 triangles, and loading
// the same level's mesh from the bake cache instead.

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

namespace rl {
namespace {

// Both crowd benchmarks step by this same time, one through the engine's delta time and one passed
// straight to Detour, so their results can be compared.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAgents = 50;

/// Rolling ground 100 m across (70 × 70 quads) with 20 crates on it: 10,040 triangles.
NavMeshInput valleyGeometry() {
  NavMeshInput in;
  constexpr int kQuads = 70;
  constexpr float kSide = 100.0f;
  auto height = [](float x, float z) { return 1.5f * std::sin(x * 0.15f) * std::cos(z * 0.12f); };
  // The bounds are inclusive because 70 quads need 71 vertices a side, 5,041 in all, with x and z
  // running from -50 to 50.
  for (int j = 0; j <= kQuads; ++j) {
    for (int i = 0; i <= kQuads; ++i) {
      const float x = -kSide / 2 + kSide * static_cast<float>(i) / kQuads;
      const float z = -kSide / 2 + kSide * static_cast<float>(j) / kQuads;
      in.vertices.push_back({x, height(x, z), z});
    }
  }
  for (int j = 0; j < kQuads; ++j) {
    for (int i = 0; i < kQuads; ++i) {
      // A row holds kQuads + 1 vertices, so quad i = 2, j = 1 has corners 73, 74, 144 and 145.
      const int a = j * (kQuads + 1) + i;
      const int b = a + 1;
      const int c = a + kQuads + 1;
      const int d = c + 1;
      // The order a, c, b makes each ground triangle's normal point up; swapping two corners would
      // turn the ground face down.
      for (int k : {a, c, b, b, c, d}) {
        in.indices.push_back(k);
      }
    }
  }
  // Crates stand in 4 rows of 5, 20 m apart: n = 7 gives column 2 and row 1, so its centre is x =
  // 0, z = -10.
  for (int n = 0; n < 20; ++n) {
    const float cx = -40.0f + 20.0f * static_cast<float>(n % 5);
    const float cz = -30.0f + 20.0f * static_cast<float>(n / 5);
    const float cy = height(cx, cz);
    const int base = static_cast<int>(in.vertices.size());
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the corner: 1 for x, 2 for y, 4 for z. The base sits 1 m below the
      // ground height at the centre, more than the slope can drop over the crate's 1.5 m half
      // width, so no gap opens under it.
      in.vertices.push_back({cx + ((i & 1) ? 1.5f : -1.5f), cy + ((i & 2) ? 2.0f : -1.0f),
                             cz + ((i & 4) ? 1.5f : -1.5f)});
    }
    // Corner numbers follow the bits above, and each face is wound so that its normal points out
    // of the crate.
    static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2},
                                         {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
      for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
        in.indices.push_back(base + k);
      }
    }
  }
  return in;
}

const NavMeshInput& valley() {
  // Built on the first call and kept for the whole process, so later bakes only copy the geometry.
  static const NavMeshInput geometry = valleyGeometry();
  return geometry;
}

/// The valley as level geometry of a scene.
class ValleyGround : public Component, public NavMeshSource {
 public:
  static constexpr const char* kTypeName = "ValleyGround";
  bool contributesToNavMesh() const override { return true; }
  void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override {
    // The lists may already hold other geometry, so the valley's indices are shifted past the
    // vertices present before the append.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), valley().vertices.begin(), valley().vertices.end());
    for (int i : valley().indices) {
      indices.push_back(base + i);
    }
  }
};

// Agents walk back and forth across the valley between two points of a ring.
Vec3 ringPoint(int i, float side) {
  // Side 1 and side -1 are opposite points of a 35 m ring: agent 0 goes between x = 35 and x =
  // -35. All routes pass through the middle, which crowds the agents together. The height is left
  // at 0, not that of the ground.
  const float angle = 6.2831853f * static_cast<float>(i) / kAgents;
  return {side * 35.0f * std::cos(angle), 0, side * 35.0f * std::sin(angle)};
}

struct ValleyScene {
  explicit ValleyScene(const std::filesystem::path& cacheFolder = {}) {
    Log::setMinLevel(LogLevel::Warning);
    PlatformOptions options;
    options.memorySave = true;
    installNavigation(engine, options);
    nav = engine.service<Navigation>();
    // Set before the first bake() so that every bake of this scene uses the given folder.
    nav->options().cacheFolder = cacheFolder;
    engine.createObject("Valley").addComponent<ValleyGround>();
  }
  void bake() { nav->buildNavMesh(engine, NavMeshSettings{}, "valley"); }

  Engine engine;
  Navigation* nav = nullptr;
};

// One frame of 50 walking agents through the navigation service: parameter checks, the
// crowd update, arrival checks and writing positions and headings to transforms.
void BM_NavServiceUpdate50Agents(benchmark::State& state) {
  ValleyScene scene;
  scene.bake();
  std::vector<NavAgent*> agents;
  std::vector<int> leg(kAgents, 0);
  for (int i = 0; i < kAgents; ++i) {
    SceneObject& o = scene.engine.createObject("Walker");
    o.transform().setPosition(ringPoint(i, 1));
    agents.push_back(&o.addComponent<NavAgent>());
    agents.back()->SetDestination(ringPoint(i, -1));
  }
  // No engine frame runs here, only the service's own step, so the delta time is set by hand.
  scene.engine.time().deltaTime = kFrame;
  for (auto _ : state) {
    scene.nav->onAfterUpdate(scene.engine);
    for (int i = 0; i < kAgents; ++i) {
      // Having no path left is taken as arrival. Leg 0 heads for side -1 and leg 1 for side 1, so
      // the flip sends the agent back.
      if (!agents[i]->hasPath()) {
        leg[i] ^= 1;
        agents[i]->SetDestination(ringPoint(i, leg[i] ? 1.0f : -1.0f));
      }
    }
  }
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_NavServiceUpdate50Agents)->Unit(benchmark::kMicrosecond);

// The same crowd driven by Detour directly: what the service adds is the difference.
void BM_NavRawCrowdUpdate50Agents(benchmark::State& state) {
  const NavMeshBake bake = bakeNavMesh(valley(), NavMeshSettings{});
  // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it with Detour's allocator, so
  // the baked bytes are copied out of the vector into dtAlloc memory.
  auto* data =
      static_cast<unsigned char*>(dtAlloc(static_cast<int>(bake.data.size()), DT_ALLOC_PERM));
  std::memcpy(data, bake.data.data(), bake.data.size());
  dtNavMesh* mesh = dtAllocNavMesh();
  mesh->init(data, static_cast<int>(bake.data.size()), DT_TILE_FREE_DATA);
  dtCrowd* crowd = dtAllocCrowd();
  // Room for 256 agents of up to 1 m radius, well above the 50 agents of 0.4 m added below.
  crowd->init(256, 1.0f, mesh);
  // The steering quality the service sets.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const float extents[3] = {2, 1.8f, 2};

  // A move request needs a polygon and a point on it, so the ring point is snapped to the mesh.
  // The extents are half sizes: 1.8 m up and down covers ground that stays within 1.5 m of height
  // 0.
  auto target = [&](int i, float side, dtPolyRef& ref, float* pos) {
    const Vec3 p = ringPoint(i, side);
    query->findNearestPoly(&p.x, extents, crowd->getFilter(0), &ref, pos);
  };
  std::vector<int> leg(kAgents, 0);
  for (int i = 0; i < kAgents; ++i) {
    dtCrowdAgentParams p;
    // Zeroing also selects avoidance set 0, the one tuned above, and filter 0, the one the target
    // lookup uses.
    std::memset(&p, 0, sizeof(p));
    p.radius = 0.4f;
    p.height = 1.8f;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    // With a 0.4 m radius this looks 4.8 m around for neighbours, and the next line optimizes the
    // path over 12 m.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const Vec3 start = ringPoint(i, 1);
    // A new crowd fills its slots from 0 and no agent is removed, so loop index i also serves as
    // the crowd's agent index.
    crowd->addAgent(&start.x, &p);
    dtPolyRef ref = 0;
    float pos[3];
    target(i, -1, ref, pos);
    crowd->requestMoveTarget(i, ref, pos);
  }
  for (auto _ : state) {
    crowd->update(kFrame, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      const float dx = ag->npos[0] - ag->targetPos[0];
      const float dz = ag->npos[2] - ag->targetPos[2];
      // Arrival is within 5 cm on the ground plane; squared lengths avoid a square root, and
      // height is ignored.
      if (dx * dx + dz * dz < 0.05f * 0.05f) {
        leg[i] ^= 1;
        dtPolyRef ref = 0;
        float pos[3];
        target(i, leg[i] ? 1.0f : -1.0f, ref, pos);
        crowd->requestMoveTarget(i, ref, pos);
      }
    }
  }
  state.counters["agents"] = kAgents;
  // The crowd goes first because it was set up on the mesh; freeing the mesh then frees the tile
  // data too.
  dtFreeCrowd(crowd);
  dtFreeNavMesh(mesh);
}
BENCHMARK(BM_NavRawCrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

// Scene-load cost of a level of 10,040 triangles baked from scratch (0.2 m cells).
void BM_NavBake10kTriangles(benchmark::State& state) {
  ValleyScene scene;
  for (auto _ : state) {
    scene.bake();
  }
  if (!scene.nav->hasNavMesh()) {
    state.SkipWithError("no mesh baked");
  }
  state.counters["triangles"] = scene.nav->lastBake().triangleCount;
  state.counters["polygons"] = scene.nav->lastBake().polygonCount;
}
BENCHMARK(BM_NavBake10kTriangles)->Unit(benchmark::kMillisecond);

// The same level's scene load when its mesh comes from the bake cache: gathering and
// hashing the triangles, reading and checking the file, loading it into Detour.
void BM_NavCachedLoad10kTriangles(benchmark::State& state) {
  // The process id keeps benchmark processes running at the same time out of each other's folders.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("rl-nav-bench-" + std::to_string(getpid()));
  {
    ValleyScene scene(folder);
    // A threshold of 0 ms lets this bake be stored however quickly it finishes.
    scene.nav->options().cacheBakesSlowerThanMs = 0;
    scene.bake();
  }
  // A fresh engine and service hold no mesh from the bake above, so the first load has to come
  // from the folder.
  ValleyScene scene(folder);
  for (auto _ : state) {
    scene.bake();
  }
  // This looks at the last bake of the loop only.
  if (!scene.nav->lastBake().fromCache) {
    state.SkipWithError("mesh was not loaded from the cache");
  }
  // The size is read from the folder's first entry, which has to happen before the folder is
  // removed.
  state.counters["bytes"] = static_cast<double>(
      std::filesystem::file_size(std::filesystem::directory_iterator(folder)->path()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavCachedLoad10kTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rl
