#pragma once

#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/EngineService.h"

namespace rl {

class Animator;
class Animation;

/// The animation service: the animator controllers and the animation clips by name, and
/// the clock of every enabled Animator and Animation, advanced on game time after the
/// updates (so a paused game, time scale 0, holds every pose); each then writes the pose
/// of its playing clips to its objects.
class AnimationSystem : public EngineService {
 public:
  AnimationSystem(std::filesystem::path controllerFolder, std::filesystem::path clipFolder)
      : controllers_(std::move(controllerFolder)), clips_(std::move(clipFolder)) {}

  AnimatorControllers& controllers() { return controllers_; }
  AnimationClips& clips() { return clips_; }

  void onAfterUpdate(Engine& engine) override;

  // Used by the components when they are enabled and disabled.
  void addAnimator(Animator& a) { animators_.push_back(&a); }
  void removeAnimator(Animator& a);
  void addAnimation(Animation& a) { animations_.push_back(&a); }
  void removeAnimation(Animation& a);

 private:
  AnimatorControllers controllers_;
  AnimationClips clips_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
};

}  // namespace rl
