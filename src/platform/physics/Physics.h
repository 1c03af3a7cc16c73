#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"

namespace rl {

class Collider;
class Engine;
class RigidBody;
class Transform;

namespace detail {
struct PhysicsWorld;
}

/// Every physics layer: bit n stands for layer n.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Whether a query sees trigger volumes.
enum class QueryTriggers { Collide, Ignore };

/// What a ray or sweep met first.
struct RaycastHit {
  Collider* collider = nullptr;
  /// World point of impact (for a sweep: where the swept shape touches).
  Vec3 point{0};
  /// Surface normal at the point, facing the caster.
  Vec3 normal{0};
  /// From the query's origin to the impact along its direction (metres).
  float distance = 0;
  /// The hit collider's object transform.
  Transform* transform = nullptr;
  /// The hit collider's body, or null.
  RigidBody* rigidbody = nullptr;
};

/// The physics world of the engine, on Bullet. Each physics step it takes the poses of
/// level colliders and kinematic bodies from their transforms, simulates the step, writes
/// the poses of dynamic bodies back to their transforms and then tells components about
/// triggers and contacts (enter, stay and exit of triggers; the start of a collision).
///
/// Trigger events need a RigidBody (kinematic is enough) on one side; collision events
/// need a dynamic body on one side. Events reach every enabled component of each object
/// involved, and of the body's object when the collider sits below it.
///
/// Queries see the world as the transforms are now, also between physics steps.
class Physics : public EngineService {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Physics();
  ~Physics() override;

  /// The physics service of an engine, or null when none is installed.

  void onPhysicsStep(Engine& engine, float step) override;
  /// Takes the scene's "gravity" setting when it has one.
  void onSceneLoaded(Engine& engine, Scene& scene) override;

  // ---- settings ----
  /// Metres per second squared; (0, -9.81, 0) unless changed or set by the scene.
  Vec3 gravity() const;
  void setGravity(const Vec3& gravity);
  /// Switches contacts (and trigger events) between two layers off or back on.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool layersIgnored(int layerA, int layerB) const;
  /// Switches contacts between two colliders off or back on.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool collisionIgnored(const Collider& a, const Collider& b) const;

  // ---- queries ----
  /// The nearest collider along a ray; `direction` need not be unit length.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider along a ray, nearest first.
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// As above into `out` (cleared first), so a caller that keeps its list between queries
  /// casts without allocating once the list has grown to its usual size.
  void raycastAll(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction,
                  float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  /// The nearest collider met by a ball of `radius` moved along `direction`.
  std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
  /// As sphereCast for a capsule whose cap centres are `point1` and `point2`.
  std::optional<RaycastHit> capsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                        const Vec3& direction, float maxDistance = kInfinity,
                                        uint32_t layerMask = kAllLayers,
                                        QueryTriggers triggers = QueryTriggers::Collide);
  /// The nearest collider between two points.
  std::optional<RaycastHit> linecast(const Vec3& start, const Vec3& end,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider touching or inside a ball, each once.
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                       uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

 private:
  // The colliders and bodies reach the world through detail::PhysicsWorld::from.
  friend struct detail::PhysicsWorld;
  std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace rl
