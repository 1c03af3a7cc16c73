#pragma once

#include <optional>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/RenderWorld.h"

namespace rl {

class Engine;
class Prefs;

/// The desktop settings a player keeps in the preference store (the window, the volumes,
/// the view and the controls), read with every stored value checked, and put into the
/// engine's services, where the front end applies them. A stored value out of its range
/// or of the wrong form is one log line naming the key and the value, and its default is
/// used; the stored value itself is left for the player to change.
struct DesktopChoices {
  static constexpr int kFrameCaps[] = {30, 60, 120, 0};
  static constexpr float kMinHudScale = 0.5f;
  static constexpr float kMaxHudScale = 2.0f;

  bool invertLook = false;
  float fieldOfView = DesktopSettings::kDefaultFieldOfView;
  float hudScale = 1;
  SoundMix volumes;
  WindowMode windowMode = WindowMode::Windowed;
  /// Nothing chosen: the window keeps the size it opened with.
  std::optional<PixelSize> resolution;
  int frameCap = 60;
  bool pauseOnFocusLoss = true;
  /// The controls table chosen on the settings panel; empty: the binding files' table.
  std::string bindings;

  /// What the store holds (missing keys read as the defaults above).
  static DesktopChoices read(const Prefs& prefs);
  /// Writes every choice to the store.
  void write(Prefs& prefs) const;
  /// Hands the choices to the render world (window), the audio (volumes) and the desktop
  /// settings (look, view, controls). The command line's window flags still win.
  void apply(Engine& engine) const;
  /// The stored choices, read and applied.
  static void applyStored(Engine& engine);

  /// The frame cap after `cap` in the list the panel steps through.
  static int nextFrameCap(int cap);
};

}  // namespace rl
