#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rl {

/// What a key, mouse button or pad button does: hold one of the input kit's buttons, or
/// one of the front end's own actions.
struct BoundAction {
  enum class Kind { Button, MoveForward, MoveBack, MoveLeft, MoveRight, Sprint, Back };
  Kind kind = Kind::Button;
  /// The kit's button name, for Kind::Button.
  std::string button;

  bool operator==(const BoundAction&) const = default;
};

/// The table from devices to the game's controls, as `data/input/bindings.json` gives it
/// and a player's own `bindings.json` in the save folder changes it.
///
/// The file has four sections: "keys" (a key's name as SDL spells it, "W", "Left Shift",
/// "Space", to an action), "mouseButtons" ("left", "right", "middle", "x1", "x2"),
/// "padButtons" (SDL's game-controller names, "a", "leftshoulder", "start") and "settings"
/// (numbers). An action is one of the input kit's button names or "move forward", "move
/// back", "move left", "move right", "sprint" or "back" (the back key); an empty text
/// unbinds the key. Keys are physical positions (scan codes), so W A S D stay in place on
/// any keyboard layout.
struct Bindings {
  std::map<SDL_Scancode, BoundAction> keys;
  std::map<Uint8, BoundAction> mouseButtons;
  std::map<SDL_GameControllerButton, BoundAction> padButtons;

  /// Keyboard stick deflection while walking; holding sprint gives the full stick.
  float walkStick = 0.5f;
  /// Mouse X/Y per pixel the mouse moved.
  float mouseSensitivity = 0.05f;
  /// Mouse Scroll Wheel per notch.
  float wheelStep = 0.1f;
  /// Share of a pad stick's travel that counts as centred.
  float stickDeadZone = 0.2f;

  /// Reads a table's text into this one: each entry replaces the one for the same key or
  /// button. A document that does not parse leaves the table as it was and gives false,
  /// with one warning naming `source` and ending in `ifRefused` (what happens instead); an
  /// entry naming an unknown key, button or action is left out with one warning naming it.
  bool apply(std::string_view text, const std::string& source, std::string_view ifRefused);

  /// The key, mouse and pad sections as the file writes them, entry by entry; the
  /// "settings" numbers are left out.
  std::string tablesText() const;
  /// The action of that name, or nothing for a name the table cannot hold.
  static std::optional<BoundAction> actionNamed(std::string_view name);
  /// The name an action has in the file ("move forward", "Reload").
  static std::string actionName(const BoundAction& action);
  /// The file's name of a mouse button ("left"); empty for a button it has no name for.
  static std::string mouseButtonName(Uint8 button);

  /// The game's own table, `dataRoot/input/bindings.json`.
  static Bindings loadGame(const std::filesystem::path& dataRoot);
  /// The game's table from `dataRoot/input/bindings.json`, changed by
  /// `saveDir/bindings.json` when the player has one. A player's file that does not parse
  /// is named in one warning and the game's table is used as it is.
  static Bindings load(const std::filesystem::path& dataRoot, const std::filesystem::path& saveDir);
};

}  // namespace rl
