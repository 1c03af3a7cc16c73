#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>

#include "frontend/FrontendLayer.h"
#include "frontend/input/BindingEditor.h"
#include "frontend/input/InputMapper.h"
#include "frontend/input/MouseCapture.h"

namespace rl {

/// The keyboard, the mouse and the game pads feeding the input kit through the binding
/// table. Pads are opened as they are plugged in and closed as they go. The mouse is
/// captured (relative mode, the cursor hidden) as `MouseCapture` decides; while a host
/// screen is up (`dialogOpen`) nothing is held. The table is the editor's, as the settings
/// panel changes it; the look is inverted as the desktop settings say.
class DeviceLayer : public FrontendLayer {
 public:
  DeviceLayer(std::shared_ptr<BindingEditor> editor, std::function<bool()> dialogOpen);
  ~DeviceLayer() override;
  DeviceLayer(const DeviceLayer&) = delete;
  DeviceLayer& operator=(const DeviceLayer&) = delete;

  bool onEvent(Engine& engine, const SDL_Event& event) override;
  void beforeFrame(Engine& engine, const WindowFrame& frame) override;

 private:
  MouseCapture::Situation situation(Engine& engine) const;
  void capture(bool on, Engine& engine);

  std::shared_ptr<BindingEditor> editor_;
  int appliedRevision_ = 0;
  InputMapper mapper_;
  MouseCapture capture_;
  std::function<bool()> dialogOpen_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool padsReady_ = false;
  bool focused_ = true;
  bool relative_ = false;
  bool wasDialog_ = false;
};

}  // namespace rl
