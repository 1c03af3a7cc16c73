#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rl {

class Navigation;

/// A character that walks the scene's navigation mesh: given a destination it plans a path
/// and the navigation service moves its object along it each frame, steering around other
/// agents, accelerating up to `speed` and turning toward where it goes.
///
/// It joins the service's crowd when enabled (or, when enabled before the scene's mesh is
/// baked, right after the bake) and leaves it when disabled or destroyed. Off the mesh it
/// stays where it is and says so through isOnNavMesh().
class NavAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavAgent";

  /// Top walking speed, m/s. Typical 3.5.
  float speed = 3.5f;
  /// Speed gained or lost per second, m/s². Typical 8.
  float acceleration = 8.0f;
  /// Turning speed toward the direction of travel, degrees per second. Typical 120.
  float angularSpeed = 120.0f;
  /// Body radius other agents keep clear of, metres. Typical 0.4.
  float radius = 0.4f;
  /// Body height, metres. Typical 1.8.
  float height = 1.8f;
  /// The agent halts this far short of its destination, metres. Typical 0.
  float stoppingDistance = 0.0f;
  /// Turn the object to face its motion.
  bool updateRotation = true;

  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("radius", radius);
    v("height", height);
    v("stoppingDistance", stoppingDistance);
    v("updateRotation", updateRotation);
  }
  template <class M>
  static void methods(M& m) {
    m("Stop", &NavAgent::Stop);
    m("Resume", &NavAgent::Resume);
  }

  /// Plans a way to `target`, moved onto the mesh when it lies just off it. False when the
  /// agent is off the mesh or the target is nowhere near the mesh; the agent then keeps
  /// its previous orders. A stopped agent remembers the destination and walks on Resume.
  bool SetDestination(const Vec3& target);
  /// Halts (braking at `acceleration`) and keeps the destination.
  void Stop();
  /// Walks on to the destination after Stop.
  void Resume();
  /// Moves the agent at once to the mesh point nearest `position` and clears its path.
  /// False (and nothing moves) when `position` is nowhere near the mesh.
  bool Warp(const Vec3& position);

  bool isStopped() const { return stopped_; }
  /// A destination is set and not yet reached.
  bool hasPath() const { return hasDestination_ && !arrived_; }
  /// Paths are planned within the frame, so never pending.
  bool pathPending() const { return false; }
  /// The destination as moved onto the mesh.
  const Vec3& destination() const { return destination_; }
  /// Metres left along the path to the destination; 0 without one.
  float remainingDistance() const;
  /// In the crowd, standing on the navigation mesh.
  bool isOnNavMesh() const;
  /// Current velocity, m/s.
  Vec3 velocity() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Navigation;

  Navigation* navigation() const;

  // Kept by the navigation service.
  int crowdIndex_ = -1;
  bool stopped_ = false;
  bool hasDestination_ = false;
  bool arrived_ = false;
  Vec3 destination_{0, 0, 0};
  // The values last handed to the crowd, to notice designer or game changes.
  float pushedSpeed_ = -1;
  float pushedAcceleration_ = -1;
  float pushedRadius_ = -1;
  float pushedHeight_ = -1;
  // Where the service last put the object, to notice game code moving it.
  Vec3 placedAt_{0, 0, 0};
};

}  // namespace rl
