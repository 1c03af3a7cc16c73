/*
 * Turns JSON text into binding tables and back. Loading layers the player's file over the game's,
 * and apply does the reading for both as well as for text that tablesText wrote earlier. A
 * document that fails to parse is refused whole, while a bad entry inside a good one costs only
 * itself. Names and actions are translated in both directions by the same maps, which is what lets
 * a written table be read again.
 */
#include "frontend/input/Bindings.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/InputNames.h"

namespace rl {
namespace {

using Kind = BoundAction::Kind;

/// The front end's own actions by their names in the file.
const std::map<std::string, Kind, std::less<>>& ownActions() {
  // Kind::Button is absent on purpose of lookup: actionName finds no match for it and falls
  // through to the kit's button name. The transparent comparison lets a string_view be looked up
  // without building a string.
  static const std::map<std::string, Kind, std::less<>> own = {
      {"move forward", Kind::MoveForward},
      {"move back", Kind::MoveBack},
      {"move left", Kind::MoveLeft},
      {"move right", Kind::MoveRight},
      {"sprint", Kind::Sprint},
      {"back", Kind::Back},
  };
  return own;
}

const std::map<std::string_view, Uint8>& mouseButtonNames() {
  static const std::map<std::string_view, Uint8> names = {
      {"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT},
      {"x1", SDL_BUTTON_X1},     {"x2", SDL_BUTTON_X2},
  };
  return names;
}

std::optional<Uint8> mouseButtonNamed(std::string_view name) {
  auto it = mouseButtonNames().find(name);
  return it == mouseButtonNames().end() ? std::nullopt : std::optional<Uint8>(it->second);
}

/// Reads one section of device names to actions. `device` turns a name into the device's
/// code or nothing.
template <class Code, class Device>
void readSection(const Json& doc, const char* section, const std::string& source,
                 std::map<Code, BoundAction>& table, Device device) {
  // Entries are merged into the table, so a name the section does not mention keeps its binding.
  // With W bound by the game and a player's section holding only "E", both keys work afterwards.
  const auto it = doc.find(section);
  if (it == doc.end()) {
    return;
  }
  if (!it->is_object()) {
    Log::warning("{}: \"{}\" must be an object of names to actions; left as it was", source,
                 section);
    return;
  }
  for (const auto& [name, value] : it->items()) {
    const std::optional<Code> code = device(name);
    if (!code) {
      Log::warning("{}: {}.\"{}\" is not a name this game knows; left out", source, section, name);
      continue;
    }
    if (!value.is_string()) {
      Log::warning("{}: {}.\"{}\" must be an action's name; left out", source, section, name);
      continue;
    }
    const std::string action = value.template get<std::string>();
    if (action.empty()) {
      // This is how a player's file removes a binding it would otherwise inherit from the game's
      // table.
      table.erase(*code);
      continue;
    }
    // An unknown action leaves the name's earlier binding in place, unlike an empty one, which
    // erases it.
    const std::optional<BoundAction> bound = Bindings::actionNamed(action);
    if (!bound) {
      Log::warning(
          "{}: {}.\"{}\": \"{}\" is neither a control of the game nor a front-end action; "
          "left out",
          source, section, name, action);
      continue;
    }
    table[*code] = *bound;
  }
}

void readSetting(const Json& settings, const char* key, float least, float most,
                 const std::string& source, float& out) {
  const auto it = settings.find(key);
  if (it == settings.end()) {
    return;
  }
  const double v = it->is_number() ? it->get<double>() : NAN;
  // Written as a negated range test because every comparison with NaN is false: text in place of a
  // number becomes NaN and is refused here, where "v < least || v > most" would let it through. A
  // walkStick of 1.5 fails against 1 and the old value stays.
  if (!(v >= least && v <= most)) {
    Log::warning("{}: settings.{} must be a number from {} to {}; kept at {}", source, key, least,
                 most, out);
    return;
  }
  out = static_cast<float>(v);
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::stringstream s;
  // An empty file gives an empty string, not nothing, so the caller goes on to apply, which
  // refuses it as unparsable.
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::optional<BoundAction> Bindings::actionNamed(std::string_view name) {
  // The front end's names are tried first and would hide a kit button of the same name. Their
  // button text stays empty, so two equal actions compare equal when the editor unbinds one.
  if (auto it = ownActions().find(name); it != ownActions().end()) {
    return BoundAction{it->second, {}};
  }
  if (InputNames::buttonIndex(name) >= 0) {
    return BoundAction{Kind::Button, std::string(name)};
  }
  return std::nullopt;
}

std::string Bindings::actionName(const BoundAction& action) {
  for (const auto& [name, kind] : ownActions()) {
    if (kind == action.kind) {
      return name;
    }
  }
  return action.button;
}

std::string Bindings::mouseButtonName(Uint8 button) {
  for (const auto& [name, code] : mouseButtonNames()) {
    if (code == button) {
      return std::string(name);
    }
  }
  return {};
}

std::string Bindings::tablesText() const {
  // All three sections are written even when they hold nothing. A table with everything unbound is
  // therefore still non-empty text, which the editor can tell from no chosen table at all.
  Json doc = Json::object();
  Json& keyTable = doc["keys"] = Json::object();
  for (const auto& [code, action] : keys) {
    keyTable[SDL_GetScancodeName(code)] = actionName(action);
  }
  Json& mouseTable = doc["mouseButtons"] = Json::object();
  for (const auto& [code, action] : mouseButtons) {
    if (const std::string name = mouseButtonName(code); !name.empty()) {
      mouseTable[name] = actionName(action);
    }
  }
  Json& padTable = doc["padButtons"] = Json::object();
  for (const auto& [code, action] : padButtons) {
    if (const char* name = SDL_GameControllerGetStringForButton(code)) {
      padTable[name] = actionName(action);
    }
  }
  return doc.dump();
}

bool Bindings::apply(std::string_view text, const std::string& source, std::string_view ifRefused) {
  // With exceptions turned off, a syntax error comes back as a discarded value. The test stands
  // before any section is read, so a refused document changes nothing.
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::warning("{}: does not parse as a JSON object of binding tables; {}", source, ifRefused);
    return false;
  }
  // SDL reports an unknown name with a reserved code; turning that into nothing keeps it from
  // being stored as a real key.
  readSection(
      doc, "keys", source, keys, [](const std::string& name) -> std::optional<SDL_Scancode> {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        return code == SDL_SCANCODE_UNKNOWN ? std::nullopt : std::optional<SDL_Scancode>(code);
      });
  readSection(doc, "mouseButtons", source, mouseButtons,
              [](const std::string& name) { return mouseButtonNamed(name); });
  readSection(
      doc, "padButtons", source, padButtons,
      [](const std::string& name) -> std::optional<SDL_GameControllerButton> {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        return b == SDL_CONTROLLER_BUTTON_INVALID ? std::nullopt
                                                  : std::optional<SDL_GameControllerButton>(b);
      });
  // Optional, as tablesText writes no numbers: a table read from such text keeps those it already
  // had.
  if (const auto it = doc.find("settings"); it != doc.end()) {
    if (!it->is_object()) {
      Log::warning("{}: \"settings\" must be an object of numbers; left as it was", source);
    } else {
      readSetting(*it, "walkStick", 0, 1, source, walkStick);
      readSetting(*it, "mouseSensitivity", 0, 100, source, mouseSensitivity);
      readSetting(*it, "wheelStep", 0, 100, source, wheelStep);
      readSetting(*it, "stickDeadZone", 0, 0.95f, source, stickDeadZone);
    }
  }
  // True means the document was readable, not that every entry was accepted.
  return true;
}

Bindings Bindings::loadGame(const std::filesystem::path& dataRoot) {
  // If the file is missing or refused, the maps stay empty and the numbers keep their defaults,
  // such as 0.5 for walkStick.
  Bindings table;
  const std::filesystem::path gameFile = dataRoot / "input" / "bindings.json";
  if (const std::optional<std::string> text = readFile(gameFile)) {
    table.apply(*text, gameFile.string(), "no keys, buttons or pads are bound");
  } else {
    Log::warning("{}: cannot be read; no keys, buttons or pads are bound", gameFile.string());
  }
  return table;
}

Bindings Bindings::load(const std::filesystem::path& dataRoot,
                        const std::filesystem::path& saveDir) {
  Bindings table = loadGame(dataRoot);
  // Without this, an empty folder would make the path a bare "bindings.json" in the working
  // directory.
  if (saveDir.empty()) {
    return table;
  }
  const std::filesystem::path playerFile = saveDir / "bindings.json";
  std::error_code ec;
  // The error code form does not throw; a path that cannot be examined counts as no player file.
  if (!std::filesystem::exists(playerFile, ec)) {
    return table;
  }
  const std::optional<std::string> text = readFile(playerFile);
  // Changes go to a copy that replaces the game's table only on success. A file holding {"keys":
  // {"W": ""}} yields the game's table without W.
  Bindings own = table;
  if (!text) {
    Log::warning("{}: cannot be read; the game's bindings are used", playerFile.string());
  } else if (own.apply(*text, playerFile.string(), "the game's bindings are used")) {
    table = std::move(own);
  }
  return table;
}

}  // namespace rl
