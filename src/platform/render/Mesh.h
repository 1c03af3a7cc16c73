#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rl {

/// Axis-aligned box by centre and half extents.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// The box from two corners.
  static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) {
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  /// The world-aligned box around this box carried through `m`.
  Bounds transformed(const Mat4& m) const;

  template <class V>
  void fields(V& v) {
    v("center", center);
    v("extents", extents);
  }
};

/// A number that tells one state of one mesh from every other in the run: a mesh made
/// or copied gets a new one. Caches that keep data made from a mesh (the front end's
/// vertex buffers) key it by this, so a mesh freed and another made at the same address
/// are never confused.
class MeshStamp {
 public:
  MeshStamp() : value_(next()) {}
  MeshStamp(const MeshStamp&) : value_(next()) {}
  MeshStamp& operator=(const MeshStamp&) {
    value_ = next();
    return *this;
  }
  uint64_t value() const { return value_; }
  void renew() { value_ = next(); }

 private:
  static uint64_t next();
  uint64_t value_;
};

/// Triangle geometry in the object's local space. Per-vertex lists are either empty or as
/// long as `vertices`; each submesh is a list of triangle indices (three per triangle).
/// A triangle's front face is the one from which its corners run clockwise; its outward
/// normal is cross(b − a, c − a) in the engine's axes (+X right, +Y up, +Z forward).
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<Color> colors;
  std::vector<std::vector<int>> submeshes;
  Bounds bounds;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int subMeshCount() const { return static_cast<int>(submeshes.size()); }
  /// Grows (with empty index lists) or cuts the submesh list to `count`.
  void setSubMeshCount(int count);
  /// Every submesh's indices, in order.
  std::vector<int> allTriangles() const {
    std::vector<int> out;
    for (const auto& s : submeshes) {
      out.insert(out.end(), s.begin(), s.end());
    }
    return out;
  }
  int triangleCount() const;
  /// Indices of one submesh; empty for a submesh that does not exist.
  const std::vector<int>& triangles(int submesh) const;
  /// Replaces one submesh's indices, adding submeshes up to it when needed. Refused
  /// (logged, false) when the index count is not a multiple of three or an index does not
  /// name a vertex.
  bool setTriangles(std::vector<int> indices, int submesh = 0);

  /// Vertex normals from the triangles: each vertex gets the normalised sum of the
  /// area-weighted normals of the triangles that use it.
  void recalculateNormals();
  /// The box around all vertices (a zero box at the origin for an empty mesh).
  void recalculateBounds();
  /// Drops every vertex list and submesh; the name stays.
  void clear();

  /// New whenever the mesh is made, copied or changed by the operations above; code that
  /// edits the lists itself calls markModified (recalculateBounds does it too).
  uint64_t stamp() const { return stamp_.value(); }
  void markModified() { stamp_.renew(); }

  /// Scene data may spell a mesh out in full (and the runner prints one this way).
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("vertices", vertices);
    v("normals", normals);
    v("tangents", tangents);
    v("uv", uv);
    v("uv2", uv2);
    v("colors", colors);
    v("submeshes", submeshes);
  }

 private:
  MeshStamp stamp_;
};

}  // namespace rl
