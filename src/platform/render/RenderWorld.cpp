/*
 * Merges the command line's window overrides into the chosen settings, bounds the screen size and
 * quality level, and answers engine events. After the updates it steps the listed particle
 * systems; on a scene load it replaces the lighting settings.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace rl {

WindowSettings WindowOverrides::over(WindowSettings chosen) const {
  if (frameCap) {
    chosen.frameCap = values.frameCap;
  }
  if (pauseOnFocusLoss) {
    chosen.pauseOnFocusLoss = values.pauseOnFocusLoss;
  }
  if (hudScale) {
    chosen.hudScale = values.hudScale;
  }
  if (mode) {
    chosen.mode = values.mode;
  }
  if (size) {
    chosen.width = values.width;
    chosen.height = values.height;
  }
  return chosen;
}

void RenderWorld::setScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void RenderWorld::setQualityLevel(int level) {
  qualityLevel_ = std::clamp(level, 0, kQualityLevels - 1);
}

std::vector<Camera*> RenderWorld::camerasByDepth() const {
  // Sorting a copy leaves `cameras_` in enable order, which the stable sort uses for ties: depths
  // 1, 0, 1 come out as second, first, third.
  std::vector<Camera*> out = cameras_;
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void RenderWorld::onAfterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime;
  for (ParticleSystem* system : particleSystems_) {
    system->simulate(dt);
  }
}

void RenderWorld::onSceneLoaded(Engine&, Scene& scene) {
  const std::string& label = scene.file.empty() ? scene.name : scene.file;
  // The whole struct is replaced, so nothing carries over from the previous scene's look.
  settings_ = RenderSettings::fromSceneSettings(scene.settings, label);
}

}  // namespace rl
