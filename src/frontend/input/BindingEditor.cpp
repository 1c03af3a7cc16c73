/*
 * Holds the game's table, the files' table and the one in force, and keeps the last in step with
 * the settings. Text arriving from the settings is parsed in sync, while a press taken by capture
 * edits the table and is stored through changed. A revision number tells the two directions apart,
 * so the editor does not read back what it has just written.
 */
#include "frontend/input/BindingEditor.h"

#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/DesktopSettings.h"

namespace rl {

// The table in force copies the member, not the moved-from parameter, so files_ must stay declared
// before table_.
BindingEditor::BindingEditor(Bindings game, Bindings files)
    : game_(std::move(game)), files_(std::move(files)), table_(files_) {}

template <class Code>
void BindingEditor::unbindAction(std::map<Code, BoundAction>& section, const BoundAction& action) {
  for (auto it = section.begin(); it != section.end();) {
    if (it->second == action) {
      it = section.erase(it);
    } else {
      ++it;
    }
  }
}

void BindingEditor::sync(DesktopSettings& settings) {
  if (settings.takeDefaultBindingsRequest()) {
    // Starting from the files' table keeps its numbers, such as a player's mouse sensitivity; only
    // the three maps come from the game.
    table_ = files_;
    table_.keys = game_.keys;
    table_.mouseButtons = game_.mouseButtons;
    table_.padButtons = game_.padButtons;
    changed(settings);
    return;
  }
  if (settings.tableRevision() == seenTableRevision_) {
    return;
  }
  seenTableRevision_ = settings.tableRevision();
  table_ = files_;
  if (!settings.chosenTable().empty()) {
    // The maps are emptied first because apply merges: a key the player unbound on the panel would
    // otherwise come back from the files.
    Bindings chosen = files_;
    chosen.keys.clear();
    chosen.mouseButtons.clear();
    chosen.padButtons.clear();
    if (chosen.apply(settings.chosenTable(), "the settings panel's controls",
                     "the binding files' table is used")) {
      table_ = std::move(chosen);
    }
  }
  ++revision_;
  publish(settings);
}

void BindingEditor::changed(DesktopSettings& settings) {
  settings.setChosenTable(table_.tablesText());
  // Read after the store, so the revision the settings now hold counts as seen and the next sync
  // does not reload this text.
  seenTableRevision_ = settings.tableRevision();
  ++revision_;
  publish(settings);
}

void BindingEditor::publish(DesktopSettings& settings) const {
  std::vector<DesktopSettings::Binding> entries;
  for (const auto& [code, action] : table_.keys) {
    entries.push_back({"key", SDL_GetScancodeName(code), Bindings::actionName(action)});
  }
  for (const auto& [code, action] : table_.mouseButtons) {
    entries.push_back({"mouse", Bindings::mouseButtonName(code), Bindings::actionName(action)});
  }
  for (const auto& [code, action] : table_.padButtons) {
    const char* name = SDL_GameControllerGetStringForButton(code);
    entries.push_back({"pad", name != nullptr ? name : "", Bindings::actionName(action)});
  }
  settings.publishBindings(std::move(entries));
}

bool BindingEditor::capture(const SDL_Event& event, DesktopSettings& settings) {
  if (settings.capturing().empty()) {
    return false;
  }
  const std::optional<BoundAction> action = Bindings::actionNamed(settings.capturing());
  // Ending the wait here keeps the warning from repeating at every later event.
  if (!action) {
    Log::warning("controls: \"{}\" is not an action a key can do; nothing bound",
                 settings.capturing());
    settings.endCapture();
    return false;
  }
  switch (event.type) {
    case SDL_KEYDOWN: {
      // A key still held down is swallowed but never bound.
      if (event.key.repeat != 0) {
        return true;
      }
      const SDL_Scancode code = event.key.keysym.scancode;
      if (code == SDL_SCANCODE_ESCAPE) {
        settings.endCapture();
        return true;
      }
      unbindAction(table_.keys, *action);
      unbindAction(table_.mouseButtons, *action);
      // Assignment drops what the key did before: binding sprint to W leaves "move forward"
      // without W.
      table_.keys[code] = *action;
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.which == SDL_TOUCH_MOUSEID ||
          Bindings::mouseButtonName(event.button.button).empty()) {
        return false;
      }
      unbindAction(table_.keys, *action);
      unbindAction(table_.mouseButtons, *action);
      table_.mouseButtons[event.button.button] = *action;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      if (SDL_GameControllerGetStringForButton(button) == nullptr) {
        return false;
      }
      // Only the pad section is cleared, so the action keeps its key or mouse button.
      unbindAction(table_.padButtons, *action);
      table_.padButtons[button] = *action;
      break;
    }
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_CONTROLLERBUTTONUP:
      return true;  // the press that started the wait, or one half of a press
    default:
      return false;
  }
  settings.endCapture();
  changed(settings);
  return true;
}

}  // namespace rl
