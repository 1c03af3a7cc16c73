#pragma once

#include <string>

#include "platform/data/FieldCodecs.h"

namespace rl {

/// How a clip behaves at its end. Default takes the Animation component's own mode.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// Scene data writes a wrap mode by name ("Loop") or by number.
bool readJson(const Json& j, WrapMode& out, ReadContext& ctx);
Json writeJson(const WrapMode& mode);
const char* wrapModeName(WrapMode mode);

/// A clip of the legacy animation player as designers list it.
struct AnimationClipInfo {
  std::string name;
  /// Seconds at speed 1 (a clip file's own length replaces it).
  float length = 1;
  WrapMode wrapMode = WrapMode::Default;
  /// The clip file whose curves it plays (data/resources/Animations/NAME.json); empty for
  /// a clip that only keeps time. The file's wrap mode applies when this entry's is Default.
  std::string file;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("length", length);
    v("wrapMode", wrapMode);
    v("file", file);
  }
};

/// The playing state of one clip of an Animation component. Speed, wrap mode, layer and
/// time may be changed by game code at any moment.
struct AnimationState {
  std::string name;
  float length = 1;
  float speed = 1;
  WrapMode wrapMode = WrapMode::Default;
  /// States on the same layer replace one another; other layers play alongside.
  int layer = 0;
  /// Seconds played since the clip started (keeps counting while it loops).
  float time = 0;
  /// Blend weight 0..1; cross-fades move it towards targetWeight.
  float weight = 0;
  float targetWeight = 0;
  /// Weight change per second during a fade; 0 when not fading.
  float fadeRate = 0;
  /// Playing.
  bool enabled = false;

  /// Where in the clip the pose is, 0..1, after wrapping: a looping clip runs 0→1 again
  /// each round, ping-pong runs 0→1→0, once and clamp-forever stay within 0..1.
  /// `resolved` is the wrap mode after Default is replaced by the component's mode.
  float normalizedTime(WrapMode resolved) const;
  /// Seeks: time = n × length.
  void setNormalizedTime(float n) { time = n * length; }
};

}  // namespace rl
