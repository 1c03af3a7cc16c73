#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Component.h"

namespace rl {

/// The legacy clip player: clips by name, each with its own state (time, speed, wrap
/// mode, layer, weight). Play switches at once, CrossFade blends over a time. Clips
/// advance on game time after the updates of each frame; those that name a clip file then
/// move the objects below this one (see AnimationPose): within a layer by their weights,
/// each layer over those below (layers by number, lowest first).
class Animation : public Component {
 public:
  static constexpr const char* kTypeName = "Animation";

  // ---- designer fields ----
  std::vector<AnimationClipInfo> clips;
  /// The clip Play() with no name plays, and plays on enable when playAutomatically.
  std::string clip;
  bool playAutomatically = true;
  /// Wrap mode of clips whose own mode is Default; Default here means Once.
  WrapMode wrapMode = WrapMode::Default;

  template <class V>
  void fields(V& v) {
    v("clips", clips);
    v("clip", clip);
    v("playAutomatically", playAutomatically);
    v("wrapMode", wrapMode);
  }
  template <class M>
  static void methods(M& m) {
    m("Play", &Animation::PlayByName);
    m("CrossFade", &Animation::CrossFadeByName);
    m("Stop", &Animation::StopAll);
  }

  /// Plays the default clip. False when there is none.
  bool Play();
  /// Plays the named clip and stops the others of its layer. A clip already playing goes
  /// on without rewinding. False (logged once) for an unknown name.
  bool Play(std::string_view name);
  /// Fades the named clip in over `fadeLength` seconds and the others of its layer out.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  /// Stops and rewinds every clip, or the named one.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  /// True while any clip plays.
  bool isPlaying() const;

  /// The state of the named clip, null when there is none (logged once).
  AnimationState* state(std::string_view name);
  const std::vector<AnimationState>& states() const { return states_; }
  /// Wrap mode that the state really uses.
  WrapMode resolvedWrapMode(const AnimationState& s) const;
  /// The state's pose position 0..1 (see AnimationState::normalizedTime); 0 when unknown.
  float normalizedTime(std::string_view name);

  /// Moves every playing clip on by `deltaTime` seconds of game time (called by the
  /// animation service after the updates).
  void advance(float deltaTime);
  /// Writes the pose of the playing clips to their objects (called by the animation
  /// service after advance).
  void sample();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void PlayByName(std::string name) { Play(name); }
  void CrossFadeByName(std::string name) { CrossFade(name); }
  void StopAll() { Stop(); }
  void build();
  AnimationState* find(std::string_view name);
  static void stopState(AnimationState& s);

  // The clip file of each state and its binding in pose_ (-1 until first sampled).
  struct ClipRun {
    std::shared_ptr<const AnimationClip> clip;
    int binding = -1;
    // A clip played once that reached its end this frame: sampled there one last time.
    bool ending = false;
    float endTime = 0;
    float endWeight = 0;
  };

  void advanceState(AnimationState& s, ClipRun& run, float deltaTime);

  std::vector<AnimationState> states_;
  std::vector<ClipRun> runs_;
  AnimationPose pose_;

  std::set<std::string, std::less<>> reported_;
  bool built_ = false;
  bool registered_ = false;
};

}  // namespace rl
