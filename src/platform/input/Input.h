#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/input/InputNames.h"
#include "platform/input/Key.h"

namespace rl {

/// The input kit: one frame's state of the game's named buttons and axes and of the back
/// key, plus the name of the platform the game behaves as.
///
/// Writers (the front end, the touch controls, playtest scripts, tests) may write at any
/// time; what they write is taken in at the start of the next frame, so every component
/// sees the same state for a whole frame. A press is held for at least one frame: a
/// button pressed and let go between two frames reads pressed and held during the first
/// frame and released during the next.
class Input final : public EngineService {
 public:
  /// `platformName` is "desktop" or "android"; anything else is logged and runs as desktop.
  explicit Input(std::string platformName = "desktop");

  // ---- read by the game during a frame ----
  /// The button is held down this frame.
  bool getButton(std::string_view name) const;
  /// The button went down at the start of this frame.
  bool getButtonDown(std::string_view name) const;
  /// The button was let go at the start of this frame.
  bool getButtonUp(std::string_view name) const;
  /// The axis value this frame (sticks and triggers -1..1, mouse and wheel as moved).
  float getAxis(std::string_view name) const;
  bool getKey(Key key) const;
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  /// The back key was let go this frame.
  bool backPressed() const { return getKeyUp(Key::Escape); }

  /// "desktop" or "android".
  const std::string& platformName() const { return platformName_; }
  bool isAndroid() const { return platformName_ == "android"; }

  // ---- written between frames, seen from the next frame start ----
  /// Puts the button down; it stays held until release().
  void press(std::string_view name);
  void release(std::string_view name);
  /// A press let go again: held for one frame, released on the next.
  void tap(std::string_view name);
  /// The axis keeps this value until set again.
  void setAxis(std::string_view name, float value);
  /// Lets go of every button and key and centres every axis (the window lost focus).
  void releaseAll();
  void pressKey(Key key);
  void releaseKey(Key key);
  /// A key click that went down and up between two frames: both edges are seen in the
  /// same frame (the back-key handlers react to either edge).
  void tapKey(Key key);

  void onFrameStart(Engine& engine) override;

 private:
  struct Control {
    bool held = false;
    bool down = false;
    bool up = false;
    bool releaseNextFrame = false;  // let go before it was held for a frame
  };
  enum class Change { Press, Release, Click };
  struct PendingChange {
    Control* control;
    Change change;
  };
  struct PendingAxis {
    int index;
    float value;
  };

  const Control* button(std::string_view name) const;
  Control* writableButton(std::string_view name);
  /// Logs an unknown control name once, with what becomes of the read or write.
  void reportUnknown(std::string_view name, std::string_view outcome) const;
  static void clearEdges(Control& c);
  static void apply(Control& c, Change change);

  std::string platformName_;
  std::array<Control, InputNames::kButtonCount> buttons_{};
  std::array<Control, kKeyCount> keys_{};
  std::array<float, InputNames::kAxisCount> axes_{};
  std::vector<PendingChange> pendingChanges_;
  std::vector<PendingAxis> pendingAxes_;
  mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace rl
