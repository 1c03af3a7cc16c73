/*
 * Builds and reads rotations, eases or steps values toward a target, and makes repeatable noise.
 * quatFromEuler and eulerFromQuat share the order Y * X * Z, so a change to one needs the same
 * change in the other. smoothDampAngle turns its target into the nearest equivalent angle and
 * hands it to smoothDamp. perlinNoise wraps and rescales gradientNoise, which blends the gradients
 * of four lattice points chosen by a hash.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rl {

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

namespace {
// Brings an angle into [0, 360), so -90 becomes 270. Values from 359.9995 up become 0, because a
// tiny negative angle plus 360 can round to 360 itself.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) {
    d += 360.0f;
  }
  if (d >= 359.9995f) {
    d = 0;
  }
  return d;
}
}  // namespace

Vec3 eulerFromQuat(const Quat& q) {
  // Inverse of Y * X * Z: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // Near a pitch of ±90 degrees the Y and Z turns share an axis and only their combination can be
  // read. The other branch gives all of it to Y and sets Z to 0.
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) {
    return kIdentity;
  }
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // An `up` that is zero or parallel to `forward` gives no right vector, so kUp replaces it, or
  // kForward when f is nearly vertical.
  if (glm::length(r) < 1e-6f) {
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
  // pushing acos out of its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = angleBetween(from, to);
  if (angle <= maxDegrees || angle < 1e-4f) {
    return to;
  }
  return glm::slerp(from, to, maxDegrees / angle);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Written as a negated test so that a not-a-number step also returns here.
  if (!(deltaTime > 0)) {
    return current;
  }
  if (!(smoothTime > 0)) {
    velocity = 0;
    return target;
  }
  // The exponential decay of a critically damped spring, to third order.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // With current 0, target 10, velocity 0, smoothTime 0.5 and deltaTime 0.25, omega is 4, x is 1
  // and decay about 0.368. Then change and temp are both -10, out is 10 - 20 * 0.368, about 2.63,
  // and velocity becomes about 14.7.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0)) {
    return current;
  }
  if (!(smoothTime > 0)) {
    velocity = Vec3(0);
    return target;
  }
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange) {
    change *= maxChange / length;
  }
  const Vec3 goal = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 out = goal + (change + temp) * decay;
  // A positive dot product means out lies beyond target as seen from current.
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    velocity = Vec3(0);
  }
  return out;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) {
    return target;
  }
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float distance = glm::length(d);
  if (distance <= maxDelta || !(distance > 0)) {
    return target;
  }
  return current + d / distance * maxDelta;
}

// The result lies in (-180, 180]: 540 and -180 both give 180.
float signedAngle(float degrees) {
  if (!std::isfinite(degrees)) {
    return 0;
  }
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) {
    a -= 360;
  } else if (a <= -180) {
    a += 360;
  }
  return a;
}

float deltaAngle(float current, float target) {
  return signedAngle(target - current);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
  // From 350 to 10 the turn is 20, so the target becomes 370; the result can pass 360 and is not
  // wrapped here.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime,
                    deltaTime);
}

namespace {

/// A well-mixed 32-bit number for a lattice point and a seed (integer arithmetic only,
/// so every machine draws the same noise).
uint32_t latticeHash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

/// Dot product of the lattice point's gradient (one of sixteen directions round the
/// circle) with the offset from it.
float gradientDot(int32_t x, int32_t y, uint32_t seed, float dx, float dy) {
  static constexpr float kDirections[16][2] = {
      {1.0f, 0.0f},  {0.92388f, 0.38268f},   {0.70711f, 0.70711f},   {0.38268f, 0.92388f},
      {0.0f, 1.0f},  {-0.38268f, 0.92388f},  {-0.70711f, 0.70711f},  {-0.92388f, 0.38268f},
      {-1.0f, 0.0f}, {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
      {0.0f, -1.0f}, {0.38268f, -0.92388f},  {0.70711f, -0.70711f},  {0.92388f, -0.38268f}};
  const float* g = kDirections[latticeHash(x, y, seed) >> 28];
  return g[0] * dx + g[1] * dy;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly; 0.5 maps to
// 0.5.
float fadeCurve(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

// The floored x and y must fit int32_t with room for the + 1. At a whole-number point the offsets,
// u and v are all 0, which leaves n00, itself 0.
float gradientNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const float dx = x - fx, dy = y - fy;
  const float n00 = gradientDot(ix, iy, seed, dx, dy);
  const float n10 = gradientDot(ix + 1, iy, seed, dx - 1, dy);
  const float n01 = gradientDot(ix, iy + 1, seed, dx, dy - 1);
  const float n11 = gradientDot(ix + 1, iy + 1, seed, dx - 1, dy - 1);
  const float u = fadeCurve(dx), v = fadeCurve(dy);
  const float near = n00 + u * (n10 - n00);
  const float far = n01 + u * (n11 - n01);
  // Two-dimensional gradient noise stays within ±√½; stretch it to about ±1.
  return 1.41421f * (near + v * (far - near));
}

float perlinNoise(float x, float y) {
  // Must come first: fmod of infinity is not a number, and gradientNoise casts to int32_t.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return 0.5f;
  }
  // Far points wrap round; the noise has no seams at that scale that anyone would see.
  x = std::fmod(x, 65536.0f);
  y = std::fmod(y, 65536.0f);
  return std::clamp(0.5f + 0.5f * gradientNoise(x, y, 0), 0.0f, 1.0f);
}

}  // namespace rl
