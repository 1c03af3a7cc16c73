/*
 * Turns JSON into clips and works out a curve's value at a given time. AnimationClips looks in its
 * cache first, then reads the file and hands the document to parseAnimationClip, which has a
 * ClipReader check each curve. Bad input is dealt with at the smallest level that still makes
 * sense: a bad key value drops its curve, a bad length or wrap mode falls back to a default, and a
 * document that is not an object gives null. Kept curves have at least one key, sorted by time,
 * and rotations as unit quaternions.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/anim/NamedJsonFile.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodecs.h"

namespace rl {

namespace {

// A finite number that fits a float (a double beyond float's range would become infinite).
bool readNumber(const Json& j, float& out) {
  if (!j.is_number()) {
    return false;
  }
  const double d = j.get<double>();
  // 1e39 is finite as a double but above FLT_MAX, about 3.4e38, so it is refused; out is left
  // unchanged on failure.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// A list of `min`..`max` numbers; the count read goes to `count`.
bool readNumbers(const Json& j, size_t min, size_t max, Vec4& out, size_t& count) {
  if (!j.is_array() || j.size() < min || j.size() > max) {
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    // Writes straight into out, so components beyond the list's end keep the caller's values, and
    // a bad entry leaves the earlier ones written. max must not exceed the four components of
    // Vec4.
    if (!readNumber(j[i], out[static_cast<int>(i)])) {
      return false;
    }
  }
  count = j.size();
  return true;
}

// The key value as the property stores it; false with the expected shape in `why`.
bool readValue(const Json& j, ClipProperty property, Vec4& out, std::string& why) {
  size_t count = 0;
  switch (property) {
    case ClipProperty::LocalPosition:
    case ClipProperty::LocalScale:
      why = "expected 3 numbers";
      return readNumbers(j, 3, 3, out, count);
    case ClipProperty::LocalRotation: {
      why = "expected Euler degrees (3 numbers) or a quaternion [x, y, z, w] of non-zero length";
      Vec4 v{0, 0, 0, 0};
      if (!readNumbers(j, 3, 4, v, count)) {
        return false;
      }
      // Three numbers are Euler angles, four are a quaternion, which need not be unit length: [0,
      // 0, 0, 2] is stored as [0, 0, 0, 1].
      Quat q = count == 3 ? quatFromEuler(Vec3(v)) : quatOf(v);
      const float len = glm::length(q);
      // Written as a negated comparison so that NaN fails too; very large components can overflow
      // the length to infinity.
      if (!(len > 1e-6f) || !std::isfinite(len)) {
        return false;
      }
      out = vecOf(q / len);
      return true;
    }
    case ClipProperty::MaterialColor:
      why = "expected a colour [r, g, b] or [r, g, b, a]";
      // Filled first because a three-number colour leaves the fourth component alone: [1, 0, 0]
      // becomes red with alpha 1.
      out = {1, 1, 1, 1};
      return readNumbers(j, 3, 4, out, count);
    case ClipProperty::ComponentFloat:
      why = "expected a number";
      out = {0, 0, 0, 0};
      return readNumber(j, out.x);
  }
  return false;
}

// "localPosition", "localRotation", "localScale", "TYPE.material.color", "TYPE.FIELD".
bool readProperty(std::string_view text, AnimationCurve& curve) {
  if (text == "localPosition") {
    curve.property = ClipProperty::LocalPosition;
    return true;
  }
  if (text == "localRotation") {
    curve.property = ClipProperty::LocalRotation;
    return true;
  }
  if (text == "localScale") {
    curve.property = ClipProperty::LocalScale;
    return true;
  }
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
    return false;
  }
  const std::string_view rest = text.substr(dot + 1);
  curve.component = std::string(text.substr(0, dot));
  // Tested before the dot check below, which would refuse it for its second dot. Light.intensity
  // gives component Light and field intensity.
  if (rest == "material.color") {
    curve.property = ClipProperty::MaterialColor;
    return true;
  }
  if (rest.find('.') != std::string_view::npos) {
    return false;
  }
  curve.property = ClipProperty::ComponentFloat;
  curve.field = std::string(rest);
  return true;
}

bool readInterpolation(const Json& j, CurveInterpolation& out) {
  if (!j.is_string()) {
    return false;
  }
  const auto& s = j.get_ref<const std::string&>();
  if (s == "linear") {
    out = CurveInterpolation::Linear;
  } else if (s == "step") {
    out = CurveInterpolation::Step;
  } else if (s == "smooth") {
    out = CurveInterpolation::Smooth;
  } else {
    return false;
  }
  return true;
}

class ClipReader {
 public:
  explicit ClipReader(const std::string& file) : file_(file) {}

  void warn(const std::string& place, const std::string& message) const {
    Log::warning("animation clip {}: {}: {}", file_, place, message);
  }

  // One curve, or false (logged) when it is left out.
  bool readCurve(const Json& j, const std::string& place, AnimationCurve& curve) const {
    curve.place = place;
    if (!j.is_object()) {
      warn(place, "expected an object; the curve is left out");
      return false;
    }
    for (const auto& [key, value] : j.items()) {
      if (key != "path" && key != "property" && key != "interpolation" && key != "keys") {
        warn(place, fmt::format("unknown key \"{}\" (ignored)", key));
      }
    }
    if (auto it = j.find("path"); it != j.end()) {
      if (!it->is_string()) {
        warn(place + ".path", "expected a child path; the curve is left out");
        return false;
      }
      curve.path = it->get<std::string>();
    }
    auto property = j.find("property");
    if (property == j.end() || !property->is_string()) {
      warn(place + ".property", "expected a property name; the curve is left out");
      return false;
    }
    // Comes before the keys because readValue picks the expected shape from curve.property.
    if (!readProperty(property->get_ref<const std::string&>(), curve)) {
      warn(place + ".property",
           fmt::format("unknown property \"{}\" (localPosition, localRotation, localScale, "
                       "TYPE.material.color or TYPE.FIELD); the curve is left out",
                       property->get_ref<const std::string&>()));
      return false;
    }
    if (auto it = j.find("interpolation");
        it != j.end() && !readInterpolation(*it, curve.interpolation)) {
      warn(place + ".interpolation", "expected \"linear\", \"step\" or \"smooth\"; linear is used");
      curve.interpolation = CurveInterpolation::Linear;
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
      warn(place + ".keys", "expected a list of keys; the curve is left out");
      return false;
    }
    curve.keys.reserve(keys->size());
    for (size_t k = 0; k < keys->size(); ++k) {
      const Json& key = (*keys)[k];
      const std::string keyPlace = fmt::format("{}.keys[{}]", place, k);
      Keyframe frame;
      std::string why;
      if (!key.is_object() || !key.contains("time") || !readNumber(key["time"], frame.time)) {
        warn(keyPlace + ".time", "expected a number; the curve is left out");
        return false;
      }
      if (!key.contains("value") || !readValue(key["value"], curve.property, frame.value, why)) {
        warn(keyPlace + ".value", why + "; the curve is left out");
        return false;
      }
      curve.keys.push_back(frame);
    }
    // Keys may be listed in any order. Stable sorting keeps equal times in file order, so two keys
    // at 0.5 between others make a jump: the curve runs up to the first and goes on from the
    // second.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
  }

 private:
  // A reference, so the string given to the constructor must outlive the reader.
  const std::string& file_;
};

}  // namespace

Vec4 AnimationCurve::sample(float time) const {
  if (keys.empty()) {
    return {0, 0, 0, 0};
  }
  if (!(time > keys.front().time)) {
    return keys.front().value;
  }
  if (time >= keys.back().time) {
    return keys.back().value;
  }
  // The first key after `time`; the one before it is at or before `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // The two returns above put time strictly between the first and last key, so next is neither
  // begin nor end, and b.time is greater than a.time, which keeps the division below from being by
  // zero.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == CurveInterpolation::Step) {
    return a.value;
  }
  // From a key at 0 with value 0 to one at 2 with value 10, time 0.5 gives u = 0.25 and the value
  // 2.5; Smooth turns u into 0.15625 and the value into 1.5625.
  float u = (time - a.time) / (b.time - a.time);
  if (interpolation == CurveInterpolation::Smooth) {
    u = u * u * (3 - 2 * u);
  }
  if (property == ClipProperty::LocalRotation) {
    // slerp takes the shorter way round, so keys 270 degrees apart turn 90 degrees the other way;
    // larger turns need keys in between.
    return vecOf(glm::slerp(quatOf(a.value), quatOf(b.value), u));
  }
  return a.value + (b.value - a.value) * u;
}

std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view name, const Json& j,
                                                        const std::string& file) {
  ClipReader reader(file);
  if (!j.is_object()) {
    Log::warning("animation clip {}: expected an object with a length and curves", file);
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(name);
  clip->file = file;
  for (const auto& [key, value] : j.items()) {
    if (key != "length" && key != "wrapMode" && key != "curves" && key != "description") {
      reader.warn(key, "unknown key (ignored)");
    }
  }
  if (auto it = j.find("curves"); it != j.end()) {
    if (!it->is_array()) {
      reader.warn("curves", "expected a list; the clip moves nothing");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        AnimationCurve curve;
        // The place uses the index in the file, so a message still points to the right entry after
        // earlier curves were left out.
        if (reader.readCurve((*it)[i], fmt::format("curves[{}]", i), curve)) {
          clip->curves.push_back(std::move(curve));
        }
      }
    }
  }
  // The length defaults to the last key of any curve.
  float lastKey = 0;
  for (const AnimationCurve& c : clip->curves) {
    lastKey = std::max(lastKey, c.keys.back().time);
  }
  // A clip without curves, or with no key after time 0, gets 1 second, so the length stays above
  // 0.
  clip->length = lastKey > 0 ? lastKey : 1;
  if (auto it = j.find("length"); it != j.end()) {
    float length = 0;
    // A given length may differ from the last key: with the last key at 1 and length 1.5, the
    // final value holds for the last half second.
    if (readNumber(*it, length) && length > 0) {
      clip->length = length;
    } else {
      reader.warn("length", fmt::format("expected a number above 0; {} is used", clip->length));
    }
  }
  if (auto it = j.find("wrapMode"); it != j.end()) {
    ReadContext ctx;
    ctx.file = file;
    ctx.pushField("wrapMode");
    if (!readJson(*it, clip->wrapMode, ctx)) {
      Log::warning("animation clip {}", ctx.error());
      // Default leaves the choice to the player, see Animation::resolvedWrapMode.
      clip->wrapMode = WrapMode::Default;
    }
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClips::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    return it->second;
  }
  std::shared_ptr<const AnimationClip> clip;
  Json j;
  std::string file;
  if (readNamedJsonFile(folder_, "animation clip", name, j, file)) {
    clip = parseAnimationClip(name, j, file);
  }
  // A missing clip is remembered too, so it is reported once.
  loaded_[std::string(name)] = clip;
  return clip;
}

bool AnimationClips::define(std::string_view name, std::string_view jsonText) {
  // A clip that does not parse is remembered as missing, so it is reported once.
  std::shared_ptr<const AnimationClip> clip;
  Json j;
  std::string why;
  if (!parseJson(jsonText, j, why)) {
    Log::warning("animation clip \"{}\": {}", name, why);
  } else {
    clip = parseAnimationClip(name, j, std::string(name));
  }
  // Replaces any clip of that name for later get calls; players that already fetched the old one
  // keep it through their own shared pointer.
  loaded_[std::string(name)] = clip;
  return clip != nullptr;
}

}  // namespace rl
