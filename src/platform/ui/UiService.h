#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"

namespace rl {

/// Screen-wide settings of the widgets: the screen size the layout is computed for (the
/// front end sets it from the window; headless it stays at the default) and the panel
/// slide kit's automatic play switch.
class UiService : public EngineService {
 public:
  /// Pixels.
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(const Vec2& size) { screenSize_ = size; }

  /// While on, a sliding panel with playOnEnable slides in by itself whenever it is
  /// switched on. Menus that run their own transitions turn it off.
  bool panelAutoPlay() const { return panelAutoPlay_; }
  void setPanelAutoPlay(bool on) { panelAutoPlay_ = on; }

 private:
  Vec2 screenSize_{1280, 720};
  bool panelAutoPlay_ = true;
};

}  // namespace rl
