#pragma once

#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/minimap/MinimapKind.h"

namespace rl {

class MinimapMarker;
class SceneObject;

/// One marker as the front end draws it.
struct MinimapBlip {
  Vec3 position;
  MinimapKind kind;
  /// False while hidden or while its object is inactive; the front end skips it.
  bool visible;
};

/// The minimap service: keeps the markers that are on the map and lists them for the
/// front end. Markers join when they wake up and leave when removed or destroyed.
class Minimap final : public EngineService {
 public:
  /// Puts a new marker of `kind` on `owner`, following it.
  MinimapMarker& attach(SceneObject& owner, MinimapKind kind);

  /// Every marker on the map whose object still exists, in the order they joined.
  std::vector<MinimapBlip> blips() const;
  /// As blips(), into a buffer the front end keeps from frame to frame.
  void collectBlips(std::vector<MinimapBlip>& out) const;
  /// Markers on the map, hidden ones included.
  size_t markerCount() const;

  // Called by MinimapMarker.
  void add(MinimapMarker& marker);
  void drop(MinimapMarker& marker);

  /// Forgets markers destroyed this frame.
  void onLateUpdate(Engine& engine) override;

 private:
  std::vector<Ref<MinimapMarker>> markers_;
};

}  // namespace rl
