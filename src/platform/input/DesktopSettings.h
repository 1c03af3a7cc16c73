#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"

namespace rl {

/// A window or display size in pixels, written "WIDTHxHEIGHT" ("1280x720").
struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

/// Reads "1280x720" (both sides from 1 to 16384); anything else gives nothing.
std::optional<PixelSize> parsePixelSize(std::string_view text);
std::string pixelSizeText(PixelSize size);

/// What the settings screen and the desktop's devices share beyond the window and the
/// sound: the look's direction, the view's width, the display's sizes and the binding
/// table of keys, mouse and pad buttons. The game writes the player's choices; the front
/// end applies them and reports what the devices did (a key bound, the table in force).
class DesktopSettings : public EngineService {
 public:
  /// Field of view of the mission's view, in degrees, as first designed.
  static constexpr float kDefaultFieldOfView = 75;
  static constexpr float kMinFieldOfView = 50;
  static constexpr float kMaxFieldOfView = 110;

  /// Vertical look reversed, for the mouse and the right stick alike.
  bool invertLook = false;
  /// Width of the mission's unaimed view, in degrees (kMin..kMaxFieldOfView); the scope
  /// and the sights narrow it as they always do.
  float fieldOfView = kDefaultFieldOfView;

  /// The display's sizes, largest first, as the front end found them (none without one).
  const std::vector<PixelSize>& displaySizes() const { return displaySizes_; }
  void setDisplaySizes(std::vector<PixelSize> sizes) { displaySizes_ = std::move(sizes); }

  /// One entry of the binding table as the settings screen shows it: an input of a device
  /// ("key" "W", "mouse" "left", "pad" "a") and the action it does ("move forward", "Reload").
  struct Binding {
    std::string device;
    std::string input;
    std::string action;

    bool operator==(const Binding&) const = default;
  };

  /// The player's table chosen on the settings screen, in the bindings file's text
  /// ("keys", "mouseButtons", "padButtons"); empty while the player has chosen none, and
  /// the files' table is used. Each change counts up `tableRevision`.
  const std::string& chosenTable() const { return chosenTable_; }
  int tableRevision() const { return tableRevision_; }
  /// The game hands over a stored table (at start) or the front end a changed one.
  void setChosenTable(std::string text);

  /// The table in force, entry by entry, as the front end last published it.
  const std::vector<Binding>& bindings() const { return bindings_; }
  void publishBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }
  /// The inputs bound to `action`, in table order.
  std::vector<Binding> bindingsOf(std::string_view action) const;

  /// The next key, mouse button or pad button pressed is bound to `action` (Escape
  /// cancels). The front end ends the capture.
  void beginCapture(std::string action) { capturing_ = std::move(action); }
  void endCapture() { capturing_.clear(); }
  /// The action waiting for its input, empty when none is.
  const std::string& capturing() const { return capturing_; }

  /// The front end is asked to go back to the game's own table; it takes the request.
  void requestDefaultBindings() { resetRequested_ = true; }
  bool takeDefaultBindingsRequest();

 private:
  std::vector<PixelSize> displaySizes_;
  std::string chosenTable_;
  int tableRevision_ = 0;
  std::vector<Binding> bindings_;
  std::string capturing_;
  bool resetRequested_ = false;
};

}  // namespace rl
