/*
 * Draws from one generator, so the order of calls decides the values; range with max <= min
 * returns min without drawing.
 */
#include "platform/core/Random.h"

#include <sstream>

namespace rl {

std::string Random::state() const {
  std::ostringstream text;
  text << gen_;
  return text.str();
}

float Random::value() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}

float Random::range(float min, float max) {
  if (max <= min) {
    return min;
  }
  return std::uniform_real_distribution<float>(min, max)(gen_);
}

int Random::range(int min, int max) {
  if (max <= min) {
    return min;
  }
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    // Points of the surrounding cube outside the sphere are drawn again, which keeps the spread
    // even; the braces fix the draw order x, y, z.
    const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) {
      return p;
    }
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) {
      return p;
    }
  }
}

}  // namespace rl
