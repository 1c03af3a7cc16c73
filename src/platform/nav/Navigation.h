#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavMeshSettings.h"

namespace rl {

class NavAgent;

/// Settings of the navigation service itself (not of a scene).
struct NavigationOptions {
  /// Folder where slow bakes are kept between runs; empty keeps none.
  std::filesystem::path cacheFolder;
  /// A bake that took at least this many milliseconds is cached. Usually 100.
  double cacheBakesSlowerThanMs = 100;
  /// Most agents walking at once; more stay off the mesh (logged). Usually 1024.
  int maxAgents = 1024;
  /// A destination or warp point up to this many metres sideways from the mesh is moved
  /// onto it; farther ones are refused. Usually 2.
  float snapDistance = 2.0f;
};

/// What the last scene load did for navigation.
struct NavMeshBakeReport {
  bool built = false;
  bool fromCache = false;
  bool cacheWritten = false;
  /// Time spent baking (0 when loaded from the cache), ms.
  double bakeMilliseconds = 0;
  int triangleCount = 0;
  int polygonCount = 0;
  uint64_t inputHash = 0;
};

/// The navigation service: when a scene loads it bakes a navigation mesh from the
/// triangles of every live NavMeshSource (or loads the same bake from the cache), and every
/// frame, after the component updates, moves the scene's NavAgents along their paths as
/// one crowd, writing their positions (and headings) into their transforms.
class Navigation : public EngineService {
 public:
  explicit Navigation(NavigationOptions options = {});
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  void onSceneLoaded(Engine& engine, Scene& scene) override;
  void onSceneUnloading(Engine& engine, Scene& scene) override;
  void onAfterUpdate(Engine& engine) override;

  /// Replaces the mesh with one made from the live sources of `engine` and puts every
  /// enabled agent on it. `sceneLabel` names the scene in log lines.
  void buildNavMesh(Engine& engine, const NavMeshSettings& settings, std::string_view sceneLabel);
  /// Drops the mesh; agents leave the crowd and wait for the next one.
  void clearNavMesh();

  bool hasNavMesh() const { return world_ != nullptr; }
  const NavMeshSettings& settings() const { return settings_; }
  const NavMeshBakeReport& lastBake() const { return report_; }
  NavigationOptions& options() { return options_; }

  // ---- queries for game code ----
  /// The mesh point nearest `point` within `maxDistance` metres, if any.
  std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
  /// The corners of the shortest walk from `from` to `to` (both moved onto the mesh as
  /// destinations are), first the start, last the end. True for a complete path; false
  /// when an end is off the mesh or the walk stops short (`corners` then ends as near to
  /// `to` as the mesh allows).
  bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

  // ---- used by NavAgent ----
  void addAgent(NavAgent& agent);
  void removeAgent(NavAgent& agent);
  bool setDestination(NavAgent& agent, const Vec3& target);
  void applyStopped(NavAgent& agent);
  bool warp(NavAgent& agent, const Vec3& position);
  float remainingDistance(const NavAgent& agent) const;
  bool isOnNavMesh(const NavAgent& agent) const;
  Vec3 velocity(const NavAgent& agent) const;
  /// Enabled agents, on the mesh or not.
  int agentCount() const { return static_cast<int>(agents_.size()); }

 private:
  struct World;  // the Detour mesh, its query and the crowd

  NavMeshInput gatherSources(Engine& engine) const;
  bool loadWorld(const std::vector<unsigned char>& tileData);
  void joinCrowd(NavAgent& agent);
  void leaveCrowd(NavAgent& agent);
  void followMovedTransforms();
  void pushChangedParameters();
  float speedLimit(const NavAgent& agent) const;
  static void rememberPushed(NavAgent& agent, float speed);
  void noteArrival(NavAgent& agent);
  void followCrowd(NavAgent& agent, float dt);

  NavigationOptions options_;
  NavMeshSettings settings_;
  NavMeshBakeReport report_;
  std::unique_ptr<World> world_;
  std::vector<NavAgent*> agents_;
  bool crowdFullLogged_ = false;
};

}  // namespace rl
