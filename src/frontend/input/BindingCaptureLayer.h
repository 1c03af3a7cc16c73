#pragma once

#include <memory>

#include "frontend/FrontendLayer.h"
#include "frontend/input/BindingEditor.h"

namespace rl {

/// First to see every event: while a row of the settings panel waits for its input, the
/// key, mouse button or pad button pressed is bound by the editor and reaches neither the
/// interface nor the game.
class BindingCaptureLayer : public FrontendLayer {
 public:
  explicit BindingCaptureLayer(std::shared_ptr<BindingEditor> editor)
      : editor_(std::move(editor)) {}

  bool onEvent(Engine& engine, const SDL_Event& event) override;

 private:
  std::shared_ptr<BindingEditor> editor_;
};

}  // namespace rl
