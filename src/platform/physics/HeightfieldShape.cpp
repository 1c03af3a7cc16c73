#include "platform/physics/HeightfieldShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace rl {

namespace {

/// Bullet's heightfield only points at its heights; this keeps them alive beside it.
struct OwnedHeights {
  std::vector<float> heights;
};

class OwningHeightfieldShape : private OwnedHeights, public btHeightfieldTerrainShape {
 public:
  OwningHeightfieldShape(int columns, int rows, std::vector<float> values, float reach)
      : OwnedHeights{std::move(values)},
        // Bullet centres the shape between the lowest and highest height it is told; a
        // range symmetric about 0 keeps height 0 at the object's origin.
        btHeightfieldTerrainShape(columns, rows, heights.data(), -reach, reach, 1, false) {}
};

}  // namespace

std::unique_ptr<btCollisionShape> makeHeightfieldShape(int columns, int rows,
                                                       std::vector<float> heights, Vec2 spacing,
                                                       float heightScale) {
  float reach = 1e-3f;
  for (float h : heights) {
    reach = std::max(reach, std::abs(h));
  }
  auto shape = std::make_unique<OwningHeightfieldShape>(columns, rows, std::move(heights), reach);
  shape->setLocalScaling(
      btVector3(std::abs(spacing.x), std::abs(heightScale), std::abs(spacing.y)));
  // Rays walk the grid by chunks of known height range instead of cell by cell.
  shape->buildAccelerator();
  return shape;
}

}  // namespace rl
