/*
 * Builds a Bullet heightfield from the height grid of the Terrain on the same object, and hands
 * out that grid's triangles. The Terrain is looked up on each call, not stored. Without one, or
 * for a moving body, makeShape logs a warning and returns null, so callers must accept a missing
 * shape.
 */
#include "platform/physics/TerrainCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/HeightfieldShape.h"
#include "platform/terrain/Terrain.h"

namespace rl {

Terrain* TerrainCollider::terrain() const {
  return object().component<Terrain>();
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(const Vec3& scale,
                                                             bool forMovingBody) const {
  const Terrain* ground = terrain();
  if (ground == nullptr) {
    Log::warning("TerrainCollider on {}: the object has no Terrain; it takes no part in physics",
                 object().path());
    return nullptr;
  }
  if (forMovingBody) {
    Log::warning(
        "TerrainCollider on {}: ground cannot move with a body; it takes no part in "
        "physics",
        object().path());
    return nullptr;
  }
  const HeightGrid& grid = ground->grid();
  // Scale x and z stretch the cells, while y is passed apart for the heights.
  return makeHeightfieldShape(grid.resolution(), grid.resolution(), grid.heights(),
                              grid.cellSize() * Vec2{scale.x, scale.z}, scale.y);
}

void TerrainCollider::appendLocalTriangles(std::vector<Vec3>& vertices,
                                           std::vector<int>& indices) const {
  if (const Terrain* ground = terrain()) {
    // The extent is the full side of the square, so 100 is passed on as 50 each way.
    ground->grid().appendTriangles(vertices, indices, 0.5f * navigationExtent);
  }
}

}  // namespace rl
