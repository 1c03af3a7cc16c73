#include "app/Demo.h"

#include "app/MissionStart.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace rl {

namespace {
/// Frames a mission's load through the menu may take before the demo gives up on it.
constexpr int kMaxLoadFrames = 6000;
}  // namespace

int runHeadlessDemo(Engine& engine, float seconds, int scene) {
  SceneManager& scenes = engine.scenes();
  const int first = scene >= 0 ? scene : 0;
  if (first >= 1) {
    // A mission starts through the menu's loader; the demo begins once it is in place.
    const std::shared_ptr<SceneLoadOperation> load = startMissionFromMenu(engine, first);
    for (int i = 0; load && !load->isDone() && i < kMaxLoadFrames; ++i) {
      engine.frame(1.0f / 60.0f);
    }
    if (!load || !load->isDone() || load->failed()) {
      Log::error("demo: scene {} did not load", first);
      return 1;
    }
  } else if (first >= scenes.sceneCount() || !scenes.loadScene(first)) {
    Log::error("demo: scene {} did not load", first);
    return 1;
  }
  Log::info("demo: scene \"{}\" loaded with {} objects", scenes.activeScene().name,
            engine.objectCount());
  const int frames = static_cast<int>(seconds * 60.0f);
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    engine.frame(1.0f / 60.0f);
  }
  Log::info("demo: ran {} frames, {:.2f} s of game time; done", engine.time().frameCount,
            engine.time().time);
  return 0;
}

}  // namespace rl
