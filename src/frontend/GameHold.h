#pragma once

namespace rl {

class Engine;

/// Holds the game still from the window's side — game time (the engine's time scale, as
/// the game's own pause does) and the sound — and gives back only what is still as the
/// hold left it: a pause or resume the game made in the meantime stays as the game set
/// it. Losing the focus and a host screen each hold through one of these.
class GameHold {
 public:
  void hold(Engine& engine);
  void letGo(Engine& engine);
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  float timeScaleBefore_ = 1;
  bool soundPausedBefore_ = false;
};

}  // namespace rl
