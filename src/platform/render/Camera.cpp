/*
 * Turns a camera's transform, field of view and screen rectangle into matrices, visibility tests
 * and conversions between world, viewport and screen points. Aspect and the screen conversions
 * start from pixelRect, which asks the render service for the screen size on each call, so no
 * result is cached here. Screen conversions wrap the viewport ones, and rays build on
 * viewportToWorldPoint. Enabling and disabling keep the render service's camera list current for
 * main() to search.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rl {

namespace {

bool isMainCamera(const Camera& c) {
  return c.isActiveAndEnabled() && c.object().compareTag("MainCamera");
}

}  // namespace

Camera* Camera::main(Engine& engine) {
  if (RenderWorld* world = engine.service<RenderWorld>()) {
    for (Camera* c : world->cameras()) {
      if (isMainCamera(*c)) {
        return c;
      }
    }
    // A miss among the registered cameras is final; the component search below runs only without a
    // render service.
    return nullptr;
  }
  for (Camera* c : engine.findComponents<Camera>()) {
    if (isMainCamera(*c)) {
      return c;
    }
  }
  return nullptr;
}

glm::ivec4 Camera::pixelRect() const {
  // Without the render service there is no window: the default screen stands in, so the
  // view and projection stay defined.
  const RenderWorld* world = engine().service<RenderWorld>();
  const float w = static_cast<float>(world != nullptr ? world->screenWidth()
                                                      : RenderWorld::kDefaultScreenWidth);
  const float h = static_cast<float>(world != nullptr ? world->screenHeight()
                                                      : RenderWorld::kDefaultScreenHeight);
  // Rounded corners, so cameras sharing an edge leave no gap between them.
  const int left = static_cast<int>(std::lround(rect.x * w));
  const int bottom = static_cast<int>(std::lround(rect.y * h));
  // The far edges are rounded, not the sizes: on a 101-pixel screen, halves at 0 and 0.5 cover 0
  // to 51 and 51 to 101, where rounding each width would give 51 twice.
  const int right = static_cast<int>(std::lround((rect.x + rect.z) * w));
  const int top = static_cast<int>(std::lround((rect.y + rect.w) * h));
  // The minimum of one pixel keeps aspect and screenToViewport from dividing by zero.
  return {left, bottom, std::max(right - left, 1), std::max(top - bottom, 1)};
}

int Camera::pixelWidth() const {
  return pixelRect().z;
}
int Camera::pixelHeight() const {
  return pixelRect().w;
}

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // The inverse of a rotation and move: the opposite turn after the opposite move.
  const Mat4 worldToCamera = glm::mat4_cast(glm::conjugate(transform().rotation())) *
                             glm::translate(Mat4(1.0f), -transform().position());
  // The flip stands leftmost so that it acts last, in camera space: a point 5 units ahead goes
  // from z = 5 to -5.
  return glm::scale(Mat4(1.0f), Vec3{1, 1, -1}) * worldToCamera;
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

bool Camera::drawsLayer(int layer) const {
  // Shifting a 32-bit value by a negative count or by 32 or more is undefined.
  if (layer < 0 || layer > 31) {
    return false;
  }
  return (static_cast<uint32_t>(cullingMask) >> layer & 1u) != 0;
}

bool Camera::canSee(const Bounds& b) const {
  // The six planes of the view volume from the rows of projection × view; a box is out
  // when it lies wholly on the outer side of one of them.
  const Mat4 m = projectionMatrix() * viewMatrix();
  // glm indexes columns first, so a row is gathered across all four.
  auto row = [&m](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
  const std::array<Vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (const Vec4& p : planes) {
    const Vec3 n{p};
    // The box's greatest extent along n. With n = (1, 0, 0), p.w = 0 and center x = -3, an extent
    // of 2 gives -1, outside; 4 gives 1, kept. Unnormalized planes work because only the sign
    // matters.
    const float reach = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + reach < 0) {
      return false;
    }
  }
  return true;
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * aspect();
  // At z = 0 the point has no place on the view; keep it finite.
  const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
  // With a 90 degree view and aspect 1, local (1, 0, 2) gives x = 0.5 + 0.5 * 1 / 2 = 0.75. The
  // true z is returned, so callers can recognize points behind the camera by its negative sign.
  return Vec3{0.5f + 0.5f * local.x / (z * halfWidth), 0.5f + 0.5f * local.y / (z * halfHeight),
              local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec3 v = worldToViewportPoint(world);
  const glm::ivec4 r = pixelRect();
  return Vec3{static_cast<float>(r.x) + v.x * static_cast<float>(r.z),
              static_cast<float>(r.y) + v.y * static_cast<float>(r.w), v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * aspect();
  const float z = viewport.z;
  // Undoes worldToViewportPoint: x = 0.75 at z = 2 in that view gives (1.5 - 1) * 1 * 2 = 1.
  const Vec3 local{(viewport.x * 2 - 1) * halfWidth * z, (viewport.y * 2 - 1) * halfHeight * z, z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  return viewportToWorldPoint(screenToViewport(screen, screen.z));
}

Ray Camera::viewportPointToRay(const Vec3& viewport) const {
  // The near plane must lie off the camera's position, or the direction below would have zero
  // length.
  const Vec3 onNear = viewportToWorldPoint(Vec3{viewport.x, viewport.y, nearClipPlane});
  return Ray{onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::screenPointToRay(const Vec3& screen) const {
  // The 0 is a placeholder, since viewportPointToRay substitutes the near distance.
  return viewportPointToRay(screenToViewport(screen, 0));
}

Vec3 Camera::screenToViewport(const Vec3& screen, float z) const {
  const glm::ivec4 r = pixelRect();
  return Vec3{(screen.x - static_cast<float>(r.x)) / static_cast<float>(r.z),
              (screen.y - static_cast<float>(r.y)) / static_cast<float>(r.w), z};
}

void Camera::onEnable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->add(*this);
  }
}

void Camera::onDisable() {
  if (RenderWorld* world = engine().service<RenderWorld>()) {
    world->remove(*this);
  }
}

}  // namespace rl
