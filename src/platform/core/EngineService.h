#pragma once

namespace rl {

class Engine;
class Scene;

/// A subsystem of the engine (physics, navigation, tweens, input, …) that takes part in
/// the frame. Services are called in the order they were added.
class EngineService {
 public:
  virtual ~EngineService() = default;

  /// Input phase, first in the frame.
  virtual void onFrameStart(Engine&) {}
  /// After the fixed updates of one physics step: simulate and deliver contact events.
  virtual void onPhysicsStep(Engine&, float /*step*/) {}
  /// After the component updates (navigation agents, particles, audio and animation clocks).
  virtual void onAfterUpdate(Engine&) {}
  /// Tween phase, after timed sequences and delayed calls.
  virtual void onTweens(Engine&) {}
  /// After the late updates, before deferred destroys.
  virtual void onLateUpdate(Engine&) {}
  /// A scene has been built and brought to life. Returning false is not offered: a
  /// service that finds bad scene settings logs them and carries on.
  virtual void onSceneLoaded(Engine&, Scene&) {}
  /// The active scene is about to be replaced.
  virtual void onSceneUnloading(Engine&, Scene&) {}
};

}  // namespace rl
