#pragma once

#include <string_view>

#include "platform/core/Json.h"

namespace rl {

/// How the navigation mesh of a scene is baked: the size of the walking character it is
/// made for and the resolution of the voxel grid it is traced from. Read from the scene's
/// settings block "navigation"; the defaults suit human-sized characters.
struct NavMeshSettings {
  /// Clearance kept from walls and ledges, metres. Typical 0.4.
  float agentRadius = 0.4f;
  /// Headroom needed to walk under something, metres. Typical 1.8.
  float agentHeight = 1.8f;
  /// Highest step walked up or down without a ramp, metres. Typical 0.4.
  float agentClimb = 0.4f;
  /// Steepest walkable slope, degrees (0..89). Typical 45.
  float agentSlope = 45.0f;
  /// Horizontal voxel size, metres; smaller is finer and slower to bake. Typical 0.2.
  float cellSize = 0.2f;
  /// Vertical voxel size, metres. Typical 0.1.
  float cellHeight = 0.1f;

  /// The settings of a scene: its "navigation" object, or the defaults when it has none.
  /// A value that is not a number or out of range is logged once, naming the scene and
  /// the key, and keeps its default.
  static NavMeshSettings fromSceneSettings(const Json& sceneSettings, std::string_view sceneLabel);

  bool operator==(const NavMeshSettings&) const = default;
};

}  // namespace rl
