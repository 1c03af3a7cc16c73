#pragma once

#include "frontend/GameHold.h"

namespace rl {

class Engine;

/// Holds the game still while its window is in the background: losing the focus stops
/// game time (the engine's time scale, as the game's own pause does) and pauses the
/// sound; getting it back restores both as they were. What the game itself changed in
/// the meantime (a script or a menu that resumed or paused) is left as the game set it.
/// Does nothing while the window settings turn the habit off.
class FocusPause {
 public:
  void focusLost(Engine& engine);
  void focusGained(Engine& engine);
  bool holding() const { return hold_.holding(); }

 private:
  GameHold hold_;
};

}  // namespace rl
