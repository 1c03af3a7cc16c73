/*
 * Holds the settings side of the physics service: gravity, and which layers or collider pairs
 * ignore each other. The state lives in PhysicsWorld, and each filter change is written there
 * before the refilter call that applies it.
 */
#include "platform/physics/Physics.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace rl {

using detail::ColliderPair;
using detail::orderedPair;

Physics::Physics() : world_(std::make_unique<detail::PhysicsWorld>()) {}
// Defined here because deleting the world needs the complete PhysicsWorld type, which the header
// only declares.
Physics::~Physics() = default;

void Physics::onSceneLoaded(Engine&, Scene& scene) {
  // A scene may set its own gravity as "gravity": [x, y, z] in its settings; others get
  // the usual pull.
  const auto it = scene.settings.find("gravity");
  if (it == scene.settings.end()) {
    setGravity(detail::kEarthGravity);
    return;
  }
  const Json& g = *it;
  const bool valid =
      g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number();
  // A malformed setting leaves gravity as it stands, which may be the value from an earlier scene,
  // not the default.
  if (!valid) {
    Log::warning("scene {} ({}): settings.gravity must be three numbers; keeping {}, {}, {}",
                 scene.name, scene.file, world_->gravity.x, world_->gravity.y, world_->gravity.z);
    return;
  }
  setGravity({g[0].get<float>(), g[1].get<float>(), g[2].get<float>()});
}

Vec3 Physics::gravity() const {
  return world_->gravity;
}

void Physics::setGravity(const Vec3& gravity) {
  world_->gravity = gravity;
  world_->world.setGravity(detail::toBt(gravity));
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The range check keeps both the row index and the 32-bit shift in bounds.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::warning("ignoreLayerCollision: layers {} and {} must be 0..31", layerA, layerB);
    return;
  }
  // The matrix is kept symmetric: ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row
  // 5. With equal layers both passes write the same bit.
  for (auto [a, b] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
    if (ignore) {
      world_->layerMatrix[a] &= ~(1u << b);
    } else {
      world_->layerMatrix[a] |= 1u << b;
    }
  }
  world_->refilterAll();
}

bool Physics::layersIgnored(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    return false;
  }
  return ((world_->layerMatrix[layerA] >> layerB) & 1u) == 0;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // The ordered pair gives one key whichever way round the colliders are passed, so
  // collisionIgnored finds it too.
  const ColliderPair key = orderedPair(&a, &b);
  if (ignore) {
    world_->ignoredPairs.insert(key);
  } else {
    world_->ignoredPairs.erase(key);
  }
  world_->refilter(a);
  world_->refilter(b);
}

bool Physics::collisionIgnored(const Collider& a, const Collider& b) const {
  return world_->ignoredPairs.contains(orderedPair(&a, &b));
}

}  // namespace rl
