// Cost of the physics queries the game runs most (shot rays, blast searches) in a level
// of 2000 boxes, through the engine's service and, for comparison, straight on Bullet.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {
namespace {

constexpr int kBoxes = 2000;
constexpr int kQueries = 1024;

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

/// 2000 unit-to-3 m boxes scattered over a 200 x 20 x 200 m block, and query rays and
/// points inside it, all from a fixed seed.
struct BoxField {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Physics* physics = nullptr;
  std::vector<Ray> rays;
  std::vector<Vec3> points;

  BoxField() {
    installPhysics(*engine, PlatformOptions{});
    physics = engine->service<Physics>();
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-100, 100), y(0, 20), size(1, 3), unit(-1, 1);
    for (int i = 0; i < kBoxes; ++i) {
      SceneObject& o = engine->createObject("Box");
      o.setActive(false);
      o.setLayer(i % 4);
      o.transform().setPosition({x(rng), y(rng), x(rng)});
      o.addComponent<BoxCollider>().size = Vec3(size(rng), size(rng), size(rng));
      o.setActive(true);
    }
    for (int i = 0; i < kQueries; ++i) {
      Vec3 d(unit(rng), unit(rng) * 0.2f, unit(rng));
      rays.push_back({{x(rng), y(rng), x(rng)}, glm::normalize(d)});
      points.push_back({x(rng), y(rng), x(rng)});
    }
  }
};

BoxField& field() {
  static BoxField f;
  return f;
}

void BM_RaycastThroughService(benchmark::State& state) {
  BoxField& f = field();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = f.rays[i++ % kQueries];
    auto hit = f.physics->raycast(r.origin, r.direction, 100, kAllLayers, QueryTriggers::Ignore);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastThroughService);

void BM_RaycastRawBullet(benchmark::State& state) {
  BoxField& f = field();
  btCollisionWorld* world = &detail::PhysicsWorld::from(*f.physics).world;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = f.rays[i++ % kQueries];
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const Vec3 end = r.origin + r.direction * 100.0f;
    const btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;  // see every object
    world->rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastRawBullet);

void BM_OverlapSphereRadius7(benchmark::State& state) {
  BoxField& f = field();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    auto colliders = f.physics->overlapSphere(f.points[i++ % kQueries], 7);
    found += colliders.size();
    benchmark::DoNotOptimize(colliders);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereRadius7);

void BM_RaycastAfterOneBoxMoved(benchmark::State& state) {
  // A frame in which something moved: the first query picks up moved transforms.
  BoxField& f = field();
  Transform& moved = f.engine->roots().front()->transform();
  size_t i = 0;
  for (auto _ : state) {
    moved.setPosition(moved.position());
    const Ray& r = f.rays[i++ % kQueries];
    benchmark::DoNotOptimize(f.physics->raycast(r.origin, r.direction, 100));
  }
}
BENCHMARK(BM_RaycastAfterOneBoxMoved);

void BM_PhysicsStepWithFallingBalls(benchmark::State& state) {
  // One physics step of a level of 2000 boxes over a ground, with N balls raining down
  // (they land, pile up and settle while the bench runs).
  BoxField f;
  SceneObject& ground = f.engine->createObject("Ground");
  ground.setActive(false);
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {400, 1, 400};
  ground.setActive(true);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-100, 100), y(25, 60);
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = f.engine->createObject("Ball");
    o.setActive(false);
    o.transform().setPosition({x(rng), y(rng), x(rng)});
    o.addComponent<SphereCollider>();
    o.addComponent<RigidBody>();
    o.setActive(true);
  }
  for (auto _ : state) {
    f.physics->onPhysicsStep(*f.engine, 0.02f);
  }
}
BENCHMARK(BM_PhysicsStepWithFallingBalls)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
