#pragma once

#include <SDL.h>

#include <string>

#include "frontend/input/Bindings.h"

namespace rl {

class DesktopSettings;

/// The binding table the devices use, as the settings panel changes it. It starts from
/// the binding files (the game's table changed by the player's `bindings.json`); once the
/// player has bound anything on the panel, the panel's whole table (kept in the preference
/// store by the game) replaces the files' keys and buttons, their numbers staying.
///
/// While an action waits for its input (`DesktopSettings::capturing`), the next key, mouse
/// button or pad button pressed is bound to it and goes no further; Escape cancels. An
/// input moves to its new action, never doubles: what it did before it does no longer,
/// and the action lets go of its earlier input of the same kind (keyboard and mouse one
/// kind, the pad the other).
class BindingEditor {
 public:
  BindingEditor(Bindings game, Bindings files);

  const Bindings& table() const { return table_; }
  /// Counts up at every change of the table.
  int revision() const { return revision_; }

  /// Follows the settings: a table the game hands over, a request for the game's own
  /// table; publishes the table in force entry by entry.
  void sync(DesktopSettings& settings);
  /// Takes the event while an action waits for its input; true when it was taken.
  bool capture(const SDL_Event& event, DesktopSettings& settings);

 private:
  void changed(DesktopSettings& settings);
  void publish(DesktopSettings& settings) const;
  template <class Code>
  void unbindAction(std::map<Code, BoundAction>& section, const BoundAction& action);

  Bindings game_;
  Bindings files_;
  Bindings table_;
  int revision_ = 0;
  int seenTableRevision_ = -1;
};

}  // namespace rl
