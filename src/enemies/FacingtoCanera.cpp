#include "enemies/FacingtoCanera.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace rl {

namespace {

/// A number as the bar shows it: its shortest decimal form ("100", "62.5").
std::string figure(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) {
    return "0";
  }
  return std::string(buffer, end);
}

}  // namespace

void FacingtoCanera::lateUpdate() {
  transform().setLocalScale(Vec3(1, 1, power));
  const Camera* camera = Camera::main(engine());
  if (camera == nullptr) {
    return;
  }
  const Transform& view = camera->transform();
  if (glm::length(view.position() - transform().position()) > 1e-4f) {
    transform().lookAt(view.position());
  }
  if (TextMesh* label = TextPower.get()) {
    label->transform().setRotation(view.rotation());
  }
}

void FacingtoCanera::powerbarset(float f_hitpoint) {
  hitpoint = f_hitpoint;
  // A killing blow may take the hit points below 0; the bar then stands empty, not turned
  // inside out.
  power = TotalPoint > 0 ? std::max(hitpoint, 0.0f) / TotalPoint : 0;
  if (TextMesh* label = TextPower.get()) {
    label->text = hitpoint <= 0 ? std::string() : figure(hitpoint) + "/" + figure(TotalPoint);
  }
}

}  // namespace rl
