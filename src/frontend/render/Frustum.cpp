/*
 * Cuts six planes out of a matrix's rows and tests each box by its farthest reach along the
 * plane's normal, so unnormalised planes still give the right sign.
 */
#include "frontend/render/Frustum.h"

namespace rl {

Frustum::Frustum(const Mat4& m) {
  auto row = [&m](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
  planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
             row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Frustum::canSee(const Bounds& b) const {
  for (const Vec4& p : planes_) {
    const Vec3 n{p};
    const float reach = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + reach < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace rl
