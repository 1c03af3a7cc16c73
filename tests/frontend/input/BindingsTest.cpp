/*
 * Loads binding tables and checks which action each key, mouse button and pad button ends up with.
 * Bindings::load takes the game's data folder and the player's folder, an empty path standing for
 * no player, and lays the player's bindings.json over the game's table entry by entry. A bad entry
 * costs one warning and is left out, while a file that cannot be read as a table leaves the game's
 * as it was. Interface actions live in maps of their own, so one key can carry a game action and a
 * NavAction together. The log is counted in most tests, since silence on good input matters as
 * much as one line on bad.
 */
#include "frontend/input/Bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// An action of the Button kind is told apart by its name; the other kinds, such as MoveForward,
// are compared with an empty one.
BoundAction button(const char* name) {
  return {BoundAction::Kind::Button, name};
}

// The game's table binds what the README promises, and loads without a word.
TEST(BindingsTest, TheGamesTableBindsTheDesktopControls) {
  LogCapture log;
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, {});
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);

  using Kind = BoundAction::Kind;
  const std::pair<const char*, BoundAction> keys[] = {
      {"W", {Kind::MoveForward, {}}},
      {"A", {Kind::MoveLeft, {}}},
      {"S", {Kind::MoveBack, {}}},
      {"D", {Kind::MoveRight, {}}},
      {"Left Shift", {Kind::Sprint, {}}},
      {"Escape", {Kind::Back, {}}},
      {"R", button("Reload")},
      {"Space", button("Jump")},
      {"C", button("Crouch")},
      {"Z", button("Prone")},
      {"Q", button("Lean Left")},
      {"E", button("Lean Right")},
      {"G", button("Throw Grenade")},
      {"F", button("Use")},
      {"V", button("Melee Attack")},
      {"B", button("Fire Mode")},
      {"T", button("Bullet Time")},
      {"1", button("Select Weapon 1")},
      {"9", button("Select Weapon 9")},
      {"0", button("Select Weapon 0")},
  };
  for (const auto& [name, action] : keys) {
    SCOPED_TRACE(name);
    // SDL looks the name up and gives SDL_SCANCODE_UNKNOWN for one it does not know, so a misspelt
    // name here shows up as a missing binding.
    const auto it = b.keys.find(SDL_GetScancodeFromName(name));
    // This has to stop the test, because the next line reads through the iterator.
    ASSERT_NE(it, b.keys.end());
    EXPECT_EQ(it->second, action);
  }
  EXPECT_EQ(b.mouseButtons.at(SDL_BUTTON_LEFT), button("Fire"));
  EXPECT_EQ(b.mouseButtons.at(SDL_BUTTON_RIGHT), button("Zoom"));
  // For these pad buttons it is enough that something is bound; which action it is stays open
  // here.
  for (SDL_GameControllerButton pad :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
    EXPECT_TRUE(b.padButtons.contains(pad)) << SDL_GameControllerGetStringForButton(pad);
  }
}

TEST(BindingsTest, TheGamesTableMovesTheInterfaceByArrowsTabEnterSpaceAndThePad) {
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, {});
  using A = NavAction;
  // Return, the keypad's Enter and Space all submit, so several keys may share one interface
  // action.
  const std::pair<const char*, NavAction> keys[] = {
      {"Up", A::Up},    {"Down", A::Down},     {"Left", A::Left},           {"Right", A::Right},
      {"Tab", A::Next}, {"Return", A::Submit}, {"Keypad Enter", A::Submit}, {"Space", A::Submit},
  };
  for (const auto& [name, action] : keys) {
    SCOPED_TRACE(name);
    const auto it = b.navigationKeys.find(SDL_GetScancodeFromName(name));
    ASSERT_NE(it, b.navigationKeys.end());
    EXPECT_EQ(it->second, action);
  }
  const std::pair<SDL_GameControllerButton, NavAction> pad[] = {
      {SDL_CONTROLLER_BUTTON_A, A::Submit},         {SDL_CONTROLLER_BUTTON_DPAD_UP, A::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, A::Down},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, A::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, A::Right},
  };
  // Inside this loop the name button means the pad button and hides the helper function above; the
  // check after the loop calls the helper again.
  for (const auto& [button, action] : pad) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
    ASSERT_TRUE(b.navigationPadButtons.contains(button));
    EXPECT_EQ(b.navigationPadButtons.at(button), action);
  }
  // A is in both pad maps: it submits in the interface and jumps in the game, and neither entry
  // pushes the other out.
  EXPECT_EQ(b.padButtons.at(SDL_CONTROLLER_BUTTON_A), button("Jump")) << "and A still jumps";
  EXPECT_FLOAT_EQ(b.navigationRepeatDelay, 0.4f);
  EXPECT_FLOAT_EQ(b.navigationRepeatInterval, 0.12f);
}

// Gives each test a player's folder named after the test, so that tests run side by side do not
// read each other's files.
class PlayerBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("bindings-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A bindings.json left by an earlier run would be loaded as the player's table. Removing a
    // folder that is not there is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // The stream is a temporary, so it is closed at the end of the statement and the text is on disk
  // before load reads it. Opening it empties the file, so a second call replaces the text.
  void write(const std::string& text) { std::ofstream(dir / "bindings.json") << text; }
  fs::path dir;
};

TEST_F(PlayerBindings, APlayersTableChangesOnlyWhatItNames) {
  // One entry of each sort: K is new, R is taken away, and Space gets Crouch in place of the
  // game's Jump.
  write(R"({"keys": {"K": "Reload", "R": "", "Space": "Crouch"},
            "settings": {"mouseSensitivity": 0.25}})");
  LogCapture log;
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, dir);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_K), button("Reload"));
  EXPECT_FALSE(b.keys.contains(SDL_SCANCODE_R)) << "an empty action unbinds the key";
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_SPACE), button("Crouch"));
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_G), button("Throw Grenade")) << "the rest stays";
  EXPECT_FLOAT_EQ(b.mouseSensitivity, 0.25f);
}

TEST_F(PlayerBindings, ATableThatDoesNotParseIsNamedOnceAndTheGamesIsUsed) {
  const Bindings game = Bindings::load(RIDGELINE_DATA_ROOT, {});
  // Three ways to be no table: text that breaks off, good JSON that is a list and not an object,
  // and an empty file.
  for (const char* text : {"{\"keys\": {\"R\": ", "[1, 2]", ""}) {
    SCOPED_TRACE(text);
    write(text);
    LogCapture log;
    const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, dir);
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    // The warning has to give the file's full path, so that the player can find it.
    EXPECT_EQ(log.count((dir / "bindings.json").string()), 1);
    EXPECT_EQ(b.keys, game.keys);
    EXPECT_EQ(b.padButtons, game.padButtons);
  }
}

TEST_F(PlayerBindings, EachBadEntryIsOneLineAndTheRestApplies) {
  // Seven entries are bad: an unknown key, an unknown action, a number for an action, an unknown
  // mouse button, a section that is a string, a setting out of range and a setting of the wrong
  // type. K, left and stickDeadZone are good and stand among them to show that reading goes on.
  write(R"({"keys": {"NoSuchKey": "Jump", "Y": "Fly", "J": 3, "K": "Jump"},
            "mouseButtons": {"left": "Melee Attack", "thumb": "Fire"},
            "padButtons": "a",
            "settings": {"walkStick": 2, "wheelStep": "fast", "stickDeadZone": 0.3}})");
  LogCapture log;
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, dir);
  // The quotes are part of some fragments: a bare J would also be found in a line that mentions
  // Jump.
  for (const char* fragment :
       {"NoSuchKey", "\"Fly\"", "\"J\"", "thumb", "\"padButtons\"", "walkStick", "wheelStep"}) {
    EXPECT_EQ(log.count(fragment), 1) << fragment;
  }
  // Seven in all and one for each fragment, so no bad entry is reported twice and no good one is
  // complained of.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 7);
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_K), button("Jump"));
  EXPECT_FALSE(b.keys.contains(SDL_SCANCODE_Y));
  EXPECT_EQ(b.mouseButtons.at(SDL_BUTTON_LEFT), button("Melee Attack"));
  EXPECT_FALSE(b.padButtons.empty()) << "a section of the wrong kind leaves the game's";
  // The 2 is refused and not cut down to a limit, so the value from before stays.
  EXPECT_FLOAT_EQ(b.walkStick, 0.5f);
  EXPECT_FLOAT_EQ(b.stickDeadZone, 0.3f);
}

TEST_F(PlayerBindings, AnEntryGivesAKeyAGameActionAnInterfaceActionOrBoth) {
  // A single name changes only its own sort of action: Space keeps its submit when given Jump. A
  // list can set both sorts at once, as for K. An empty name or an empty list clears both, as for
  // Return and pad a.
  write(R"({"keys": {"K": ["Reload", "submit"], "Space": "Jump", "Return": "", "U": "navigate up",
                     "Up": "Crouch"},
            "padButtons": {"b": ["Crouch", "submit"], "a": []}})");
  LogCapture log;
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, dir);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0);
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_K), button("Reload"));
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_K), NavAction::Submit);
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_SPACE), button("Jump"));
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_SPACE), NavAction::Submit)
      << "a game action leaves the key's interface action";
  EXPECT_FALSE(b.navigationKeys.contains(SDL_SCANCODE_RETURN)) << "an empty action unbinds";
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_UP), button("Crouch")) << "an arrow given a game action too";
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_UP), NavAction::Up);
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_U), NavAction::Up);
  // An interface action alone does not make U a game key.
  EXPECT_FALSE(b.keys.contains(SDL_SCANCODE_U));
  EXPECT_EQ(b.padButtons.at(SDL_CONTROLLER_BUTTON_B), button("Crouch"));
  EXPECT_EQ(b.navigationPadButtons.at(SDL_CONTROLLER_BUTTON_B), NavAction::Submit);
  EXPECT_FALSE(b.padButtons.contains(SDL_CONTROLLER_BUTTON_A)) << "an empty list unbinds";
  EXPECT_FALSE(b.navigationPadButtons.contains(SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_TAB), NavAction::Next) << "the rest stays";
}

TEST_F(PlayerBindings, AListOfTwoGameOrTwoInterfaceActionsIsOneLineAndLeftOut) {
  // A list may hold at most one action of each sort. L has two game actions, M two interface
  // actions, N a number, and a mouse button cannot take an interface action; Up has one of each
  // and is good.
  write(R"({"keys": {"L": ["Jump", "Reload"], "M": ["submit", "navigate up"], "N": ["Jump", 4],
                     "Up": ["Crouch", "navigate down"]},
            "mouseButtons": {"middle": "submit"}})");
  LogCapture log;
  const Bindings b = Bindings::load(RIDGELINE_DATA_ROOT, dir);
  for (const char* fragment : {"\"L\"", "\"M\"", "\"N\"", "middle"}) {
    EXPECT_EQ(log.count(fragment), 1) << fragment;
  }
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 4);
  // A refused list is dropped whole: L and N do not even get the Jump that stands first in them.
  for (SDL_Scancode code : {SDL_SCANCODE_L, SDL_SCANCODE_M, SDL_SCANCODE_N}) {
    EXPECT_FALSE(b.keys.contains(code) || b.navigationKeys.contains(code));
  }
  EXPECT_EQ(b.keys.at(SDL_SCANCODE_UP), button("Crouch"));
  // Here the list names an interface action, so it replaces the arrow's own; with Crouch alone Up
  // would have kept NavAction::Up.
  EXPECT_EQ(b.navigationKeys.at(SDL_SCANCODE_UP), NavAction::Down);
  EXPECT_FALSE(b.mouseButtons.contains(SDL_BUTTON_MIDDLE));
}

TEST(BindingsFile, AMissingGameTableIsOneLineAndNothingIsBound) {
  LogCapture log;
  // The folder must not exist. Loading from it still returns a table, an empty one, instead of
  // throwing.
  const Bindings b = Bindings::load(fs::path(::testing::TempDir()) / "no-such-data", {});
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(b.keys.empty());
}

}  // namespace
}  // namespace rl
