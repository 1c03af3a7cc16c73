// Playtest commands for the settings. The probe `setting NAME` (print setting NAME / expect
// setting NAME VALUE) reads a setting in force in the engine's services, whatever screen or
// start-up put it there (the drawing quality, the window's settings, the volumes, the view),
// and `controls ACTION` the inputs the chosen controls table gives an action, so a script
// shows that a choice reached the game and not only the preference store. `key NAME` is a
// key pressed while a row of the settings panel's controls page waits for its input.

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "app/Runner.h"
#include "frontend/input/BindingEditor.h"
#include "frontend/input/Bindings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/RenderWorld.h"

namespace rl {
namespace {

using Words = std::vector<std::string>;

std::string number(float v) {
  return fmt::format("{}", v);
}

std::string flag(bool on) {
  return on ? "true" : "false";
}

std::string windowModeName(WindowMode mode) {
  switch (mode) {
    case WindowMode::Windowed:
      return "windowed";
    case WindowMode::Fullscreen:
      return "fullscreen";
    case WindowMode::Borderless:
      return "borderless";
  }
  return "windowed";
}

/// One setting a script can read, from the service that holds it.
struct SettingReader {
  const char* name;
  std::function<std::optional<std::string>(Runner&)> read;
};

template <class Service>
Service* serviceOf(Runner& r, const char* what) {
  Service* service = r.engine().service<Service>();
  if (service == nullptr) {
    r.fail(std::string("setting: ") + what + " is not installed");
  }
  return service;
}

/// Reads through the render world's window settings.
SettingReader windowSetting(const char* name, std::string (*show)(const WindowSettings&)) {
  return {name, [show](Runner& r) -> std::optional<std::string> {
            const RenderWorld* world = serviceOf<RenderWorld>(r, "the render world");
            if (world == nullptr) {
              return std::nullopt;
            }
            return show(world->windowSettings());
          }};
}

SettingReader mixSetting(const char* name, float SoundMix::*volume) {
  return {name, [volume](Runner& r) -> std::optional<std::string> {
            const Audio* audio = serviceOf<Audio>(r, "the audio");
            if (audio == nullptr) {
              return std::nullopt;
            }
            return number(audio->mix().*volume);
          }};
}

SettingReader viewSetting(const char* name, std::string (*show)(const DesktopSettings&)) {
  return {name, [show](Runner& r) -> std::optional<std::string> {
            const DesktopSettings* desktop = serviceOf<DesktopSettings>(r, "the desktop settings");
            if (desktop == nullptr) {
              return std::nullopt;
            }
            return show(*desktop);
          }};
}

const std::vector<SettingReader>& settingReaders() {
  static const std::vector<SettingReader> readers = {
      {"quality",
       [](Runner& r) -> std::optional<std::string> {
         const RenderWorld* world = serviceOf<RenderWorld>(r, "the render world");
         if (world == nullptr) {
           return std::nullopt;
         }
         return std::to_string(world->qualityLevel());
       }},
      windowSetting("frameCap", [](const WindowSettings& w) { return std::to_string(w.frameCap); }),
      windowSetting("pauseOnFocusLoss",
                    [](const WindowSettings& w) { return flag(w.pauseOnFocusLoss); }),
      windowSetting("hudScale", [](const WindowSettings& w) { return number(w.hudScale); }),
      windowSetting("windowMode", [](const WindowSettings& w) { return windowModeName(w.mode); }),
      // "0x0" while the window keeps the size it opened with.
      windowSetting(
          "resolution",
          [](const WindowSettings& w) { return fmt::format("{}x{}", w.width, w.height); }),
      mixSetting("masterVolume", &SoundMix::master),
      mixSetting("musicVolume", &SoundMix::music),
      mixSetting("effectsVolume", &SoundMix::effects),
      viewSetting("invertLook", [](const DesktopSettings& d) { return flag(d.invertLook); }),
      viewSetting("fieldOfView", [](const DesktopSettings& d) { return number(d.fieldOfView); }),
  };
  return readers;
}

std::optional<std::string> readSetting(Runner& r, const Words& a) {
  std::string names;
  for (const SettingReader& reader : settingReaders()) {
    if (a[0] == reader.name) {
      return reader.read(r);
    }
    names += (names.empty() ? "" : ", ") + std::string(reader.name);
  }
  r.fail("setting: no setting called \"" + a[0] + "\" (there are: " + names + ")");
  return std::nullopt;
}

/// `controls ACTION`: the inputs the controls table chosen on the settings panel gives
/// ACTION, in the table's order by device ("key K, pad x"); "(game's table)" while the
/// player has chosen none.
std::optional<std::string> readControls(Runner& r, const Words& a) {
  const DesktopSettings* desktop = serviceOf<DesktopSettings>(r, "the desktop settings");
  if (desktop == nullptr) {
    return std::nullopt;
  }
  if (desktop->chosenTable().empty()) {
    return "(game's table)";
  }
  const nlohmann::json table = nlohmann::json::parse(desktop->chosenTable(), nullptr, false);
  if (!table.is_object()) {
    r.fail("controls: the chosen table is not a table: " + desktop->chosenTable());
    return std::nullopt;
  }
  std::string inputs;
  for (const auto& [section, device] :
       {std::pair{"keys", "key"}, std::pair{"mouseButtons", "mouse"},
        std::pair{"padButtons", "pad"}}) {
    const auto entries = table.find(section);
    if (entries == table.end() || !entries->is_object()) {
      continue;
    }
    for (const auto& [input, action] : entries->items()) {
      if (action.is_string() && action.get<std::string>() == a[0]) {
        inputs += (inputs.empty() ? "" : ", ") + std::string(device) + " " + input;
      }
    }
  }
  return inputs;
}

/// `key NAME` ("F", "Left Shift": the keyboard's key names): in the window the devices'
/// binding editor takes the key a waiting row asks for; headless the runner hands it the
/// same press, through an editor of the game's own table brought up to the panel's chosen
/// one. With no row waiting the key goes nowhere (a player's key in a mission is `press`).
bool pressKey(Runner& r, const Words& a) {
  DesktopSettings* desktop = serviceOf<DesktopSettings>(r, "the desktop settings");
  if (desktop == nullptr) {
    return false;
  }
  const SDL_Scancode code = SDL_GetScancodeFromName(a[0].c_str());
  if (code == SDL_SCANCODE_UNKNOWN) {
    return r.fail("key: no key named \"" + a[0] + "\"");
  }
  if (desktop->capturing().empty()) {
    Log::info("key {}: no row of the controls page waits for a key", a[0]);
    return true;
  }
  BindingEditor editor(Bindings::loadGame(r.engine().dataRoot()),
                       Bindings::loadGame(r.engine().dataRoot()));
  editor.sync(*desktop);
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.scancode = code;
  editor.capture(press, *desktop);
  return true;
}

}  // namespace

void appendSettingsCommands(std::vector<RunnerCommand>& commands,
                            std::vector<RunnerProbe>& probes) {
  commands.push_back(
      {"key", 1, 1, "key NAME (a key pressed while a controls row waits for one)", pressKey});
  probes.push_back(
      {"setting", 1, "setting NAME (quality, frameCap, masterVolume, …)", readSetting});
  probes.push_back(
      {"controls", 1, "controls ACTION (its inputs in the chosen table)", readControls});
}

}  // namespace rl
