#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rl {

/// Simple solids that scene data builds levels from (walls, crates, barrels, floors).
/// Every mesh is centred on its object's origin, has outward normals, one UV channel,
/// one submesh and its bounds set; round shapes go round the Y axis.
class Primitives {
 public:
  /// Segments round the Y axis and bands from pole to pole of the round shapes.
  static constexpr int kSegments = 24;
  static constexpr int kBands = 16;

  /// A box of `size` (full edge lengths): 24 vertices, 12 triangles.
  static std::shared_ptr<Mesh> box(const Vec3& size);
  /// A sphere of `diameter`: (kBands + 1) × (kSegments + 1) vertices.
  static std::shared_ptr<Mesh> sphere(float diameter);
  /// A capsule standing on Y, `height` from tip to tip (at least the diameter).
  static std::shared_ptr<Mesh> capsule(float diameter, float height);
  /// A closed cylinder standing on Y.
  static std::shared_ptr<Mesh> cylinder(float diameter, float height);
  /// A flat rectangle in the XZ plane facing up: 4 vertices, 2 triangles.
  static std::shared_ptr<Mesh> plane(float width, float depth);

  /// The shape named "box", "sphere", "capsule", "cylinder" or "plane", sized from
  /// `size`: box all three edges; sphere diameter x; capsule and cylinder diameter x and
  /// height y; plane x by z. Null for another name.
  static std::shared_ptr<Mesh> byName(std::string_view shape, const Vec3& size);
};

}  // namespace rl
