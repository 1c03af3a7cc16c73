/*
 * Moves the desktop settings between the preference store, a plain struct and the engine's
 * services. read() starts from the struct's defaults and replaces each with its stored value if
 * that passes its check; refused values are logged through refuse(). write() puts the struct back
 * under the same keys, and apply() hands it to whichever services exist. Neither read() nor
 * apply() changes the store, so applyStored() can run without a settings panel.
 */
#include "menu/DesktopChoices.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "state/StoredKeys.h"

namespace rl {

namespace {

void refuse(const std::string& key, const std::string& value, const std::string& wanted,
            const std::string& used) {
  Log::warning("settings: stored \"{}\" is {}, not {}; {} is used", key, value, wanted, used);
}

// A missing key gives the fallback silently; a number other than 0 or 1 gives it with a warning,
// so 2 does not count as on.
bool readFlag(const Prefs& prefs, const std::string& key, bool fallback) {
  if (!prefs.hasKey(key)) {
    return fallback;
  }
  const int value = prefs.getInt(key);
  if (value != 0 && value != 1) {
    refuse(key, std::to_string(value), "0 or 1", fallback ? "1" : "0");
    return fallback;
  }
  return value == 1;
}

float readNumber(const Prefs& prefs, const std::string& key, float low, float high,
                 float fallback) {
  if (!prefs.hasKey(key)) {
    return fallback;
  }
  const float value = prefs.getFloat(key, fallback);
  // The finite test is needed for NaN, which compares false against both limits and would
  // otherwise pass. The limits themselves are accepted.
  if (!std::isfinite(value) || value < low || value > high) {
    refuse(key, fmt::format("{}", value), fmt::format("from {} to {}", low, high),
           fmt::format("{}", fallback));
    return fallback;
  }
  return value;
}

}  // namespace

DesktopChoices DesktopChoices::read(const Prefs& prefs) {
  DesktopChoices c;
  c.invertLook = readFlag(prefs, StoredKeys::InvertLook, c.invertLook);
  c.pauseOnFocusLoss = readFlag(prefs, StoredKeys::PauseOnFocusLoss, c.pauseOnFocusLoss);
  c.fieldOfView = readNumber(prefs, StoredKeys::FieldOfView, DesktopSettings::kMinFieldOfView,
                             DesktopSettings::kMaxFieldOfView, c.fieldOfView);
  c.hudScale = readNumber(prefs, StoredKeys::HudScale, kMinHudScale, kMaxHudScale, c.hudScale);
  c.volumes.master = readNumber(prefs, StoredKeys::MasterVolume, 0, 1, c.volumes.master);
  c.volumes.music = readNumber(prefs, StoredKeys::MusicVolume, 0, 1, c.volumes.music);
  c.volumes.effects = readNumber(prefs, StoredKeys::EffectsVolume, 0, 1, c.volumes.effects);
  if (prefs.hasKey(StoredKeys::WindowMode)) {
    const int mode = prefs.getInt(StoredKeys::WindowMode);
    // Checked as a number before the cast, so windowMode holds only named modes. A new mode placed
    // after Borderless would be refused until this limit moves.
    if (mode >= 0 && mode <= static_cast<int>(WindowMode::Borderless)) {
      c.windowMode = static_cast<WindowMode>(mode);
    } else {
      refuse(StoredKeys::WindowMode, std::to_string(mode),
             "0 (windowed), 1 (full screen) or 2 (borderless)", "a window");
    }
  }
  if (prefs.hasKey(StoredKeys::Resolution)) {
    const std::string text = prefs.getString(StoredKeys::Resolution);
    // Text that does not parse leaves the optional empty, which apply() treats the same as no
    // choice at all.
    c.resolution = parsePixelSize(text);
    if (!c.resolution) {
      refuse(StoredKeys::Resolution, "\"" + text + "\"", "a size WIDTHxHEIGHT",
             "the size the window has");
    }
  }
  if (prefs.hasKey(StoredKeys::FrameCap)) {
    const int cap = prefs.getInt(StoredKeys::FrameCap);
    // Only caps from the panel's list are taken, so a stored 90 is refused and the default 60
    // stays.
    if (std::find(std::begin(kFrameCaps), std::end(kFrameCaps), cap) != std::end(kFrameCaps)) {
      c.frameCap = cap;
    } else {
      refuse(StoredKeys::FrameCap, std::to_string(cap), "30, 60, 120 or 0 (no cap)",
             std::to_string(c.frameCap));
    }
  }
  c.bindings = prefs.getString(StoredKeys::Bindings);
  return c;
}

void DesktopChoices::write(Prefs& prefs) const {
  prefs.setInt(StoredKeys::InvertLook, invertLook ? 1 : 0);
  prefs.setInt(StoredKeys::PauseOnFocusLoss, pauseOnFocusLoss ? 1 : 0);
  prefs.setFloat(StoredKeys::FieldOfView, fieldOfView);
  prefs.setFloat(StoredKeys::HudScale, hudScale);
  prefs.setFloat(StoredKeys::MasterVolume, volumes.master);
  prefs.setFloat(StoredKeys::MusicVolume, volumes.music);
  prefs.setFloat(StoredKeys::EffectsVolume, volumes.effects);
  prefs.setInt(StoredKeys::WindowMode, static_cast<int>(windowMode));
  // With no size chosen the key is not touched, so whatever the store held under it remains.
  if (resolution) {
    prefs.setString(StoredKeys::Resolution, pixelSizeText(*resolution));
  }
  prefs.setInt(StoredKeys::FrameCap, frameCap);
  prefs.setString(StoredKeys::Bindings, bindings);
}

void DesktopChoices::apply(Engine& engine) const {
  // Each service is looked up on its own, and a missing one only skips its part of the choices.
  if (RenderWorld* world = engine.service<RenderWorld>()) {
    WindowSettings window;
    window.frameCap = frameCap;
    window.pauseOnFocusLoss = pauseOnFocusLoss;
    window.hudScale = hudScale;
    window.mode = windowMode;
    // Without a chosen size, width and height keep the values a new WindowSettings has.
    if (resolution) {
      window.width = resolution->width;
      window.height = resolution->height;
    }
    world->setWindowSettings(window);
  }
  if (Audio* audio = engine.service<Audio>()) {
    audio->setMix(volumes);
  }
  if (DesktopSettings* desktop = engine.service<DesktopSettings>()) {
    desktop->invertLook = invertLook;
    desktop->fieldOfView = fieldOfView;
    // The table is handed over only when it differs, so moving a volume slider does not set the
    // controls again.
    if (desktop->chosenTable() != bindings) {
      desktop->setChosenTable(bindings);
    }
  }
}

void DesktopChoices::applyStored(Engine& engine) {
  if (const Prefs* prefs = engine.service<Prefs>()) {
    read(*prefs).apply(engine);
  }
}

int DesktopChoices::nextFrameCap(int cap) {
  const auto* at = std::find(std::begin(kFrameCaps), std::end(kFrameCaps), cap);
  // A cap outside the list and the last entry both lead to the first: 30, 60, 120, 0, then 30
  // again, and 45 also gives 30.
  if (at == std::end(kFrameCaps) || std::next(at) == std::end(kFrameCaps)) {
    return kFrameCaps[0];
  }
  return *std::next(at);
}

}  // namespace rl
