/*
 * Edits a mesh's index lists and derives its normals and box from the geometry. The editing
 * operations renew the stamp, which is how caches keyed by it see the change. setTriangles checks
 * indices against the vertices present at that moment, so vertices go in first; recalculateNormals
 * then uses the indices unchecked.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace rl {

uint64_t MeshStamp::next() {
  // Shared by all meshes and atomic, so stamps taken on different threads still differ; the first
  // one handed out is 1.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Bounds Bounds::transformed(const Mat4& m) const {
  // The new half extents are the absolute linear part applied to the old ones.
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e{0};
  for (int col = 0; col < 3; ++col) {
    // Absolute values keep the columns from cancelling: a quarter turn about Y takes extents (1,
    // 2, 3) to (3, 2, 1).
    e += glm::abs(Vec3(m[col])) * extents[col];
  }
  return Bounds{c, e};
}

void Mesh::setSubMeshCount(int count) {
  submeshes.resize(static_cast<size_t>(std::max(count, 0)));
  markModified();
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : submeshes) {
    n += s.size();
  }
  return static_cast<int>(n / 3);
}

const std::vector<int>& Mesh::triangles(int submesh) const {
  static const std::vector<int> kNone;
  if (submesh < 0 || submesh >= subMeshCount()) {
    return kNone;
  }
  return submeshes[static_cast<size_t>(submesh)];
}

bool Mesh::setTriangles(std::vector<int> indices, int submesh) {
  if (submesh < 0) {
    Log::warning("mesh '{}': submesh {} does not exist", name, submesh);
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::warning("mesh '{}': {} triangle indices for submesh {} is not a multiple of three", name,
                 indices.size(), submesh);
    return false;
  }
  // Every check runs before the first change, so a refused call leaves both the lists and the
  // stamp as they were.
  for (int i : indices) {
    if (i < 0 || i >= vertexCount()) {
      Log::warning("mesh '{}': triangle index {} out of range for {} vertices", name, i,
                   vertexCount());
      return false;
    }
  }
  if (submesh >= subMeshCount()) {
    // Submeshes skipped over become empty lists: setting submesh 2 of a mesh that has none also
    // creates 0 and 1.
    setSubMeshCount(submesh + 1);
  }
  submeshes[static_cast<size_t>(submesh)] = std::move(indices);
  markModified();
  return true;
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vec3{0});
  for (const auto& list : submeshes) {
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
      const int a = list[t], b = list[t + 1], c = list[t + 2];
      // Unnormalised cross product: larger triangles weigh more.
      const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // A vertex that no triangle uses, or only zero-area ones, keeps a zero normal instead of
    // dividing by zero.
    n = len > 0 ? n / len : Vec3{0};
  }
  markModified();
}

void Mesh::recalculateBounds() {
  markModified();
  if (vertices.empty()) {
    bounds = Bounds{};
    return;
  }
  Vec3 lo = vertices.front(), hi = vertices.front();
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  uv.clear();
  uv2.clear();
  colors.clear();
  submeshes.clear();
  bounds = Bounds{};
  markModified();
}

}  // namespace rl
