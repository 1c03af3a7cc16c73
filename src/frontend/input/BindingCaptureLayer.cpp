/*
 * Hands every event to the shared editor while the engine offers desktop settings; without them it
 * takes nothing.
 */
#include "frontend/input/BindingCaptureLayer.h"

#include "platform/core/Engine.h"
#include "platform/input/DesktopSettings.h"

namespace rl {

bool BindingCaptureLayer::onEvent(Engine& engine, const SDL_Event& event) {
  DesktopSettings* desktop = engine.service<DesktopSettings>();
  return desktop != nullptr && editor_->capture(event, *desktop);
}

}  // namespace rl
