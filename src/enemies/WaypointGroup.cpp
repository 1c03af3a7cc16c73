/*
 * Collects the route once at start; children added later are not included.
 */
#include "enemies/WaypointGroup.h"

#include "platform/core/Transform.h"

namespace rl {

void WaypointGroup::start() {
  wayPoints = transform().children();
}

}  // namespace rl
