#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace rl {

class Transform;

/// A patrol route: the points a character walks, which are this object's children in
/// child order (a route is edited by adding child objects). Characters patrol it, and
/// spawn points hand it to the characters they make.
class WaypointGroup : public Component {
 public:
  static constexpr const char* kTypeName = "WaypointGroup";

  /// Draw the route in an editor view (no effect in the game).
  bool drawWaypoints = true;

  /// The route's points, taken from the children when the route starts.
  std::vector<Transform*> wayPoints;

  template <class V>
  void fields(V& v) {
    v("drawWaypoints", drawWaypoints);
  }

  void start() override;
};

}  // namespace rl
