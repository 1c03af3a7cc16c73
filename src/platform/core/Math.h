#pragma once

// Vector types of the engine. Axes: +X right, +Y up, +Z forward; rotations are
// quaternions, Euler angles are degrees applied Z, then X, then Y.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace rl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline const Quat kIdentity{1, 0, 0, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

/// `value` cut toward zero to a whole number, when it has one: false from 2^31 up, below
/// -2^31, for infinities and for not-a-number (casting those is undefined).
inline bool wholeNumberOf(float value, int& out) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 eulerFromQuat(const Quat& q);
/// Rotation that looks along `forward` with `up` as near to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
/// Rotates `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// Critically damped approach of `current` to `target`: it arrives in about
/// `smoothTime` seconds without overshooting, carrying its rate of change in `velocity`
/// from frame to frame. A smoothing time of 0 or less arrives at once; a step of 0 or
/// less leaves everything as it is. `maxSpeed` caps the rate of change.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());
/// `current` moved toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
/// `current` moved in a straight line toward `target` by at most `maxDelta`.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// An angle in degrees brought into -180..180 (350 is -10).
float signedAngle(float degrees);
/// The shortest turn from `current` to `target` in degrees, -180..180.
float deltaAngle(float current, float target);
/// smoothDamp for angles in degrees: takes the shorter way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);
/// Smooth two-dimensional gradient noise of about -1..1 for a seed (the ground's relief
/// and the view's bob draw on it): the same point always gives the same value,
/// neighbouring points give neighbouring values, and whole-number points give 0.
float gradientNoise(float x, float y, uint32_t seed);
/// The same noise (seed 0) in 0..1; whole-number points give 0.5.
float perlinNoise(float x, float y);

/// a + b, held at the ends of int's range instead of wrapping round: a counter or balance
/// that reaches the largest number stays there.
constexpr int saturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) {
    return sum;
  }
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace rl
