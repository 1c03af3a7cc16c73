#pragma once

namespace rl {

/// Whether the mouse steers the view (captured, the cursor hidden) or points at the
/// interface. It is captured in a mission while game time runs, and free in the menus,
/// while the game is paused, while a host dialog is up and while the window is in the
/// background. The back key frees it in a mission so the player can reach the buttons;
/// a click that lands on no widget, or the game going on after a pause, takes it back.
class MouseCapture {
 public:
  struct Situation {
    /// A mission scene is running (not the menu).
    bool inMission = false;
    /// Game time runs (not paused).
    bool timeRuns = true;
    /// A host dialog takes the pointer.
    bool dialogOpen = false;
    bool focused = true;
  };

  /// Whether the mouse is captured now; call once a frame.
  bool update(const Situation& now);
  /// The player pressed the back key.
  void backPressed();
  /// A click reached the world with the cursor free. True when it takes the mouse back
  /// (the click is then not a shot).
  bool clickOnWorld(const Situation& now);

  bool captured() const { return captured_; }

 private:
  bool allowed(const Situation& now) const;

  bool captured_ = false;
  bool freedByPlayer_ = false;
  bool wasAllowed_ = false;
};

}  // namespace rl
