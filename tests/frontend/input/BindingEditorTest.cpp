/*
 * Gives made-up SDL presses to a BindingEditor while DesktopSettings waits for one, and checks the
 * table that results and the inputs the panel lists. The settings object is the meeting point:
 * beginCapture names the waiting action, and the editor writes back the listed inputs and the
 * chosen table as text. sync brings the editor in line with a stored table or a request for the
 * defaults, and the fixture calls it once so that there is something to list. capture takes one
 * event and returns whether it used it.
 */
#include "frontend/input/BindingEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/DesktopSettings.h"

namespace rl {
namespace {

// Only the scancode is filled in, as the key tables are indexed by it.
SDL_Event key(SDL_Scancode code, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// Makes presses only, since it is the press that binds.
SDL_Event mouseButton(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// The name must be one that actionNamed knows, because the result is dereferenced unchecked.
BoundAction action(const std::string& name) {
  return *Bindings::actionNamed(name);
}

/// The game's own table, and the files' table in which the player's file moved reload to
/// Y; the settings start with nothing chosen.
class BindingEditorTest : public ::testing::Test {
 protected:
  BindingEditorTest() {
    Bindings game = Bindings::loadGame(RIDGELINE_DATA_ROOT);
    // The second table starts as a copy and differs in three places, so a test can tell by
    // Reload's key or by the sensitivity which of the two the editor is working from.
    Bindings files = game;
    files.keys.erase(SDL_SCANCODE_R);
    files.keys[SDL_SCANCODE_Y] = action("Reload");
    files.mouseSensitivity = 0.2f;
    // Both arguments have the same type, so the compiler would not notice them swapped: the game's
    // table goes first, the files' second.
    editor = std::make_unique<BindingEditor>(game, files);
    editor->sync(settings);
  }

  /// The inputs of an action, as the settings panel is told them.
  std::vector<std::string> inputsOf(const std::string& name) const {
    // Gives the device and the input with a space between, such as "key Y" or "pad x", in the
    // order the settings list them.
    std::vector<std::string> inputs;
    for (const DesktopSettings::Binding& b : settings.bindingsOf(name)) {
      inputs.push_back(b.device + " " + b.input);
    }
    return inputs;
  }
  using Inputs = std::vector<std::string>;

  DesktopSettings settings;
  std::unique_ptr<BindingEditor> editor;
};

TEST_F(BindingEditorTest, ThePressAfterARowIsChosenIsBoundAndMovedNotDoubled) {
  EXPECT_EQ(inputsOf("Reload"), (Inputs{"key Y", "pad x"})) << "the files' table at first";
  struct Case {
    const char* what;
    const char* action;
    SDL_Event press;
    Inputs after;
    const char* loser;  // the action that had the input
    Inputs loserAfter;
  };
  // The cases share one editor and build on each other: W replaces the T of the first case, and
  // the last still finds key W beside the new pad button. The mouse button given to Use leaves it
  // no key, while pad y leaves Reload its key, so keyboard and mouse are replaced together and the
  // pad apart from them. The first case has no loser and names Reload twice.
  const Case cases[] = {
      {"a free key",
       "Reload",
       key(SDL_SCANCODE_T),
       {"key T", "pad x"},
       "Reload",
       {"key T", "pad x"}},
      {"a key another action has",
       "Reload",
       key(SDL_SCANCODE_W),
       {"key W", "pad x"},
       "move forward",
       {}},
      {"a mouse button another action has",
       "Use",
       mouseButton(SDL_BUTTON_RIGHT),
       {"mouse right"},
       "Zoom",
       {}},
      {"a pad button",
       "Reload",
       padButton(SDL_CONTROLLER_BUTTON_Y),
       {"key W", "pad y"},
       "Select Next Weapon",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.beginCapture(c.action);
    EXPECT_TRUE(editor->capture(c.press, settings)) << "the press goes no further";
    EXPECT_EQ(settings.capturing(), "");
    EXPECT_EQ(inputsOf(c.action), c.after);
    EXPECT_EQ(inputsOf(c.loser), c.loserAfter);
    // The first press ended the wait, so K is not taken and is left for the game.
    EXPECT_FALSE(editor->capture(key(SDL_SCANCODE_K), settings)) << "one press per row";
  }
  EXPECT_EQ(editor->table().keys.at(SDL_SCANCODE_W), action("Reload"));
  EXPECT_EQ(editor->table().keys.count(SDL_SCANCODE_Y), 0u) << "reload let go of Y";
  EXPECT_FLOAT_EQ(editor->table().mouseSensitivity, 0.2f) << "the files' numbers stay";

  // The table the panel stores gives the same table back after a restart.
  const std::string stored = settings.chosenTable();
  DesktopSettings later;
  later.setChosenTable(stored);
  // The files' table is empty here and the game's own has reload on R, so the player's choices can
  // come only from the stored text.
  BindingEditor restarted(Bindings::loadGame(RIDGELINE_DATA_ROOT), Bindings{});
  restarted.sync(later);
  EXPECT_EQ(restarted.table().keys, editor->table().keys);
  EXPECT_EQ(restarted.table().mouseButtons, editor->table().mouseButtons);
  EXPECT_EQ(restarted.table().padButtons, editor->table().padButtons);
}

TEST_F(BindingEditorTest, EscapeCancelsTheWaitAndChangesNothing) {
  // Taken before the wait begins, so that a cancelled one can be shown not to count as a change of
  // the table.
  const int revision = editor->revision();
  settings.beginCapture("Jump");
  EXPECT_TRUE(editor->capture(key(SDL_SCANCODE_ESCAPE), settings));
  EXPECT_EQ(settings.capturing(), "");
  EXPECT_EQ(inputsOf("Jump"), (Inputs{"key Space", "pad a"}));
  EXPECT_EQ(editor->revision(), revision);
  EXPECT_EQ(settings.chosenTable(), "") << "nothing chosen, nothing to store";
  EXPECT_FALSE(editor->capture(key(SDL_SCANCODE_ESCAPE), settings))
      << "Escape is the back key again";
}

TEST_F(BindingEditorTest, ResetGoesBackToTheGamesOwnTableOverThePlayersFile) {
  // A choice made in the panel comes first, so the reset has two things to undo: J for Jump, and
  // the Y from the player's file.
  settings.beginCapture("Jump");
  editor->capture(key(SDL_SCANCODE_J), settings);
  settings.requestDefaultBindings();
  // The request only waits in the settings until sync takes it and puts the game's table in place.
  editor->sync(settings);
  const Bindings game = Bindings::loadGame(RIDGELINE_DATA_ROOT);
  EXPECT_EQ(editor->table().keys, game.keys);
  EXPECT_EQ(inputsOf("Reload"), (Inputs{"key R", "pad x"})) << "not the file's Y";
  EXPECT_FALSE(settings.chosenTable().empty()) << "the game's table is stored as the choice";
  EXPECT_FALSE(settings.takeDefaultBindingsRequest()) << "the request was taken";
}

TEST_F(BindingEditorTest, AStoredTableThatDoesNotParseIsOneLineAndTheFilesAreUsed) {
  // The capture has to exist before sync runs, or the warning would go by uncounted.
  LogCapture log;
  settings.setChosenTable("{not a table");
  // The fixture has synced once with nothing stored, so this call meets a new text, fails to read
  // it and keeps the files' table with its Y.
  editor->sync(settings);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains("the settings panel's controls"));
  EXPECT_EQ(inputsOf("Reload"), (Inputs{"key Y", "pad x"}));
}

}  // namespace
}  // namespace rl
