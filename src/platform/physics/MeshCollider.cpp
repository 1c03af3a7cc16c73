/*
 * Gathers triangles from the collider's own lists or the MeshFilter's mesh, then builds a Bullet
 * shape from them. Both kinds of shape start from appendLocalTriangles, so bad indices are dropped
 * in one place. Scale is baked into the points as the shape is built.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace rl {
namespace {

/// A triangle-mesh shape that owns its triangles (Bullet's shape only points at them).
struct OwnedTriangles {
  std::unique_ptr<btTriangleMesh> triangles;
};

class OwningMeshShape : private OwnedTriangles, public btBvhTriangleMeshShape {
 public:
  // The triangles' holder is the first base, so it is built before Bullet's shape reads the
  // pointer and destroyed after it.
  explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : OwnedTriangles{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

void MeshCollider::appendLocalTriangles(std::vector<Vec3>& outVertices,
                                        std::vector<int>& outIndices) const {
  const std::vector<Vec3>* points = &vertices;
  std::vector<int> meshIndices;
  const std::vector<int>* tris = &triangles;
  if (vertices.empty()) {
    MeshFilter* filter = object().component<MeshFilter>();
    if (filter == nullptr || !filter->mesh) {
      return;
    }
    points = &filter->mesh->vertices;
    meshIndices = filter->mesh->allTriangles();
    tris = &meshIndices;
  }
  const int count = static_cast<int>(points->size());
  // Indices are shifted past what the caller already has: with 10 vertices in the list, triangle
  // 0, 1, 2 is appended as 10, 11, 12.
  const int base = static_cast<int>(outVertices.size());
  outVertices.insert(outVertices.end(), points->begin(), points->end());
  for (size_t i = 0; i + 2 < tris->size(); i += 3) {
    const int a = (*tris)[i], b = (*tris)[i + 1], c = (*tris)[i + 2];
    // One bad index drops the whole triangle, while the points stay in the list. One or two
    // indices left over at the end are ignored.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      continue;
    }
    outIndices.insert(outIndices.end(), {base + a, base + b, base + c});
  }
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale,
                                                          bool forMovingBody) const {
  std::vector<Vec3> points;
  std::vector<int> indices;
  appendLocalTriangles(points, indices);
  // Counts only the collider's own triangles; for a MeshFilter mesh it is 0, so the warning is
  // skipped. Four listed and three kept reports one left out.
  const size_t given = vertices.empty() ? 0 : triangles.size() / 3;
  if (given > indices.size() / 3) {
    Log::warning("MeshCollider on {}: {} triangles point past the {} vertices and are left out",
                 object().path(), given - indices.size() / 3, vertices.size());
  }
  if (indices.empty()) {
    Log::warning("MeshCollider on {}: no triangles (no vertex list and no MeshFilter mesh)",
                 object().path());
    return nullptr;
  }
  if (forMovingBody) {
    // Bullet moves only convex shapes; a moving mesh collides as the hull of its points.
    auto hull = std::make_unique<btConvexHullShape>();
    // Every point goes into the hull, including those no triangle uses. Passing false puts off the
    // bounds update, so it runs once after the loop instead of for each point.
    for (const Vec3& p : points) {
      hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    }
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  auto at = [&](int i) {
    const Vec3 p = points[i] * scale;
    return btVector3(p.x, p.y, p.z);
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    mesh->addTriangle(at(indices[i]), at(indices[i + 1]), at(indices[i + 2]));
  }
  return std::make_unique<OwningMeshShape>(std::move(mesh));
}

}  // namespace rl
