#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rl {

/// The six planes of a view volume, from a projection × view matrix, for testing many
/// boxes against one camera without rebuilding the matrices each time.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  /// False only when the box lies wholly outside one of the planes.
  bool canSee(const Bounds& box) const;

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace rl
