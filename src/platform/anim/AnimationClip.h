#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace rl {

/// What a curve moves on its target object.
enum class ClipProperty {
  LocalPosition,
  /// Keys as Euler degrees [x, y, z] or a quaternion [x, y, z, w]; blended as rotations.
  LocalRotation,
  LocalScale,
  /// The colour of a renderer's own first material ("MeshRenderer.material.color").
  MaterialColor,
  /// A number field of a component ("Light.intensity").
  ComponentFloat,
};

/// How a curve goes from one key to the next.
enum class CurveInterpolation { Linear, Step, Smooth };

/// A rotation key keeps its quaternion's x, y, z and w in a Vec4.
inline Quat quatOf(const Vec4& v) {
  Quat q;
  q.x = v.x;
  q.y = v.y;
  q.z = v.z;
  q.w = v.w;
  return q;
}

inline Vec4 vecOf(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}

/// One key of a curve: a value at a time. Positions and scales use x, y, z; rotations are
/// quaternions in x, y, z, w; colours r, g, b, a; numbers x.
struct Keyframe {
  float time = 0;
  Vec4 value{0, 0, 0, 0};
};

/// One animated property of one object of the tree below the player.
struct AnimationCurve {
  /// Child path from the animated object, "" for the object itself ("Hips/LeftUpperLeg").
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  /// Component type named by the property (MaterialColor, ComponentFloat).
  std::string component;
  /// Number field of that component (ComponentFloat).
  std::string field;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  /// Sorted by time; at least one.
  std::vector<Keyframe> keys;
  /// Where the curve came from in its file ("curves[3]"), for messages.
  std::string place;

  /// The value at `time`: the first key's before it, the last key's after the end.
  Vec4 sample(float time) const;
};

/// A clip as data/resources/Animations/NAME.json holds it:
///   {"length": 1, "wrapMode": "Loop", "curves": [
///     {"path": "Hips/LeftUpperLeg", "property": "localRotation", "keys": [
///       {"time": 0, "value": [-25, 0, 0]}, {"time": 0.5, "value": [25, 0, 0]},
///       {"time": 1, "value": [-25, 0, 0]}]}]}
/// Shared by every player that names it.
struct AnimationClip {
  std::string name;
  /// The file it was read from (or the name given to `define`), for messages.
  std::string file;
  /// Seconds at speed 1.
  float length = 1;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationCurve> curves;
};

/// Reads a clip from its JSON document. A file that is not a clip at all (not an object)
/// gives null with one log line; a bad length, wrap mode or curve is one log line each
/// naming the file and the place, and the rest of the clip is kept.
std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view name, const Json& j,
                                                        const std::string& file);

/// Clips by name, read from the animation resource folder on first use.
class AnimationClips {
 public:
  explicit AnimationClips(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// The named clip, or null (logged once) when it is missing or does not parse.
  std::shared_ptr<const AnimationClip> get(std::string_view name);
  /// Defines a clip from JSON text (tests, tools). False (logged, and the name then reads
  /// as missing) when it does not parse.
  bool define(std::string_view name, std::string_view jsonText);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> loaded_;
};

}  // namespace rl
