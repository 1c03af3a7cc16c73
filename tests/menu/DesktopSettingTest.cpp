/*
 * Tests that the desktop settings panel stores its choices, finds them again on the next start,
 * copes with bad stored values and lists the input bindings. Game boots an engine on a save folder
 * or in memory, and openPanel() loads the menu and spawns the panel from its template. From there
 * widgets are moved or panel methods called, a frame runs, and the labels, preferences and
 * services are read. Text tables and languages are process-wide, so Game resets them at both ends
 * of its life.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Bootstrap.h"
#include "menu/DesktopSetting.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/DesktopSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "state/StoredKeys.h"
#include "support/TempFolder.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {
namespace {

/// The game booted as the executable boots it, on a save folder of its own (or a save in
/// memory), with the settings panel placed in the menu.
struct Game {
  // An empty path selects the save in memory, so nothing carries over to another Game. `fixed`
  // holds the window values that a command line would pin.
  explicit Game(const std::filesystem::path& saveDir, WindowOverrides fixed = {}) {
    Localization::reset();
    Languages::reset();
    LaunchOptions options;
    options.platform.memorySave = saveDir.empty();
    options.platform.saveDir = saveDir;
    // The tests compare English labels such as "Unbound" and "Move forward", so the language is
    // set rather than left to the machine.
    options.platform.language = "en_US";
    options.windowOverrides = fixed;
    engine = std::make_unique<Engine>(EngineConfig{options.dataRoot, 7});
    bootstrap(*engine, options);
    EXPECT_TRUE(engine->scenes().readIndex());
  }
  ~Game() {
    // The engine goes first, while the text tables its objects may use are still there.
    engine.reset();
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  /// Opens the menu with the panel in it and runs its first frame.
  DesktopSetting& openPanel() {
    EXPECT_TRUE(engine->scenes().loadScene(0));
    SceneObject* original = engine->templates().get("MenuSettings");
    EXPECT_NE(original, nullptr);
    // The template itself is left alone: the panel returned belongs to the spawned copy, after its
    // first frame.
    SceneObject* copy = engine->spawn(*original);
    engine->frame();
    return *copy->component<DesktopSetting>();
  }
  SceneObject& part(DesktopSetting& panel, const std::string& path) {
    SceneObject* found = panel.object().findChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& widget(DesktopSetting& panel, const std::string& path) {
    return *part(panel, path).component<T>();
  }

  Prefs& prefs() { return *engine->service<Prefs>(); }
  const WindowSettings& window() { return engine->service<RenderWorld>()->windowSettings(); }
  const SoundMix& mix() { return engine->service<Audio>()->mix(); }
  DesktopSettings& desktop() { return *engine->service<DesktopSettings>(); }

  std::unique_ptr<Engine> engine;
};

TEST(DesktopSettingTest, EveryChoiceIsStoredAndFoundAgainAfterARestartOnTheSameSave) {
  TempFolder save("desktop-settings");
  const std::string table = R"({"keys":{"T":"Reload"},"mouseButtons":{},"padButtons":{}})";
  {
    // The enclosing block ends this run: its engine is destroyed before the second Game opens the
    // same folder.
    Game game(save.path());
    DesktopSetting& panel = game.openPanel();
    const std::string page = "Frame/";
    game.widget<Toggle>(panel, page + "GamePage/InvertLookRow/InvertLook").setIsOn(true);
    game.widget<Slider>(panel, page + "GamePage/FieldOfViewRow/FieldOfView").setValue(90);
    game.widget<Slider>(panel, page + "DisplayPage/HudScaleRow/HudScale").setValue(1.5f);
    game.widget<Toggle>(panel, page + "DisplayPage/PauseRow/PauseOnFocusLoss").setIsOn(false);
    // The three volumes differ, so a mix that swapped two of them would fail the SoundMix
    // comparison after the restart.
    game.widget<Slider>(panel, page + "AudioPage/MasterRow/MasterVolume").setValue(0.5f);
    game.widget<Slider>(panel, page + "AudioPage/MusicVolumeRow/MusicVolume").setValue(0.25f);
    game.widget<Slider>(panel, page + "AudioPage/EffectsRow/EffectsVolume").setValue(0.75f);
    panel.NextWindowMode();  // windowed → full screen
    panel.NextResolution();  // the window's 1280x720 → the next common size
    panel.NextFrameCap();    // 60 → 120
    // The devices bind T to reload; the panel keeps the table the front end reports.
    game.desktop().setChosenTable(table);
    game.engine->frame();

    EXPECT_EQ(game.part(panel, page + "GamePage/FieldOfViewRow/Value").component<Text>()->text,
              "90°");
    EXPECT_EQ(game.part(panel, page + "AudioPage/MusicVolumeRow/Value").component<Text>()->text,
              "25%");
    EXPECT_EQ(game.prefs().unsavedCount(), 0u) << "every write reached the save file";
  }
  // A command line that fixes the frame cap wins for its run and stores nothing.
  WindowOverrides fixed;
  // The flag marks the cap as fixed and `values` carries the number: the window runs at 30 while
  // the stored 120 stays.
  fixed.frameCap = true;
  fixed.values.frameCap = 30;
  Game again(save.path(), fixed);
  // The panel is not spawned in this run, so the stored choices have to take effect without it.
  ASSERT_TRUE(again.engine->scenes().loadScene(0));
  const WindowSettings& window = again.window();
  EXPECT_EQ(window.frameCap, 30);
  EXPECT_FALSE(window.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(window.hudScale, 1.5f);
  EXPECT_EQ(window.mode, WindowMode::Fullscreen);
  // 1366x768 is the step after 1280x720 that NextResolution took in the first run.
  EXPECT_EQ(window.width, 1366);
  EXPECT_EQ(window.height, 768);
  EXPECT_EQ(again.mix(), (SoundMix{0.5f, 0.25f, 0.75f}));
  EXPECT_TRUE(again.desktop().invertLook);
  EXPECT_FLOAT_EQ(again.desktop().fieldOfView, 90);
  EXPECT_EQ(again.desktop().chosenTable(), table);
  EXPECT_EQ(again.prefs().getInt(StoredKeys::FrameCap), 120);
  // The design's own settings keep their keys and meaning.
  EXPECT_FALSE(again.prefs().hasKey("desktop sound"));
}

TEST(DesktopSettingTest, ABadStoredValueIsOneLineAndItsDefaultIsUsed) {
  // Each case writes a value the setting does not accept, gives the text its warning must contain,
  // and tests for the default.
  struct Case {
    const char* what;
    std::function<void(Prefs&)> store;
    const char* named;
    std::function<bool(const DesktopChoices&)> isDefault;
  };
  const Case cases[] = {
      {"a frame cap of 7", [](Prefs& p) { p.setInt(StoredKeys::FrameCap, 7); }, "framecap",
       [](const DesktopChoices& c) { return c.frameCap == 60; }},
      {"a volume of 3", [](Prefs& p) { p.setFloat(StoredKeys::MusicVolume, 3); }, "musicvolume",
       [](const DesktopChoices& c) { return c.volumes.music == 1; }},
      {"a resolution \"abc\"", [](Prefs& p) { p.setString(StoredKeys::Resolution, "abc"); },
       "resolution", [](const DesktopChoices& c) { return !c.resolution.has_value(); }},
      {"a window mode of 9", [](Prefs& p) { p.setInt(StoredKeys::WindowMode, 9); }, "windowmode",
       [](const DesktopChoices& c) { return c.windowMode == WindowMode::Windowed; }},
      {"a field of view of 400", [](Prefs& p) { p.setFloat(StoredKeys::FieldOfView, 400); },
       "fieldofview", [](const DesktopChoices& c) { return c.fieldOfView == 75; }},
      {"an invert flag of 5", [](Prefs& p) { p.setInt(StoredKeys::InvertLook, 5); }, "invertlook",
       [](const DesktopChoices& c) { return !c.invertLook; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new save in memory for each case keeps one bad value out of the next case's counts.
    Game game({});
    c.store(game.prefs());
    // Capture begins after the boot and the write, so the single warning counted comes from the
    // read.
    LogCapture log;
    const DesktopChoices read = DesktopChoices::read(game.prefs());
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(c.named), 1);
    EXPECT_TRUE(c.isDefault(read));
    // The rest of the game goes on: the panel opens on the defaults.
    DesktopSetting& panel = game.openPanel();
    EXPECT_TRUE(c.isDefault(panel.choices()));
  }
}

TEST(DesktopSettingTest, TheControlsPageShowsARowPerActionAndAsksForTheNextInput) {
  Game game({});
  DesktopSetting& panel = game.openPanel();
  // Each binding is device, input and action. Rows follow the panel's own order, not this one:
  // "move forward" is published last and shown in row 0.
  game.desktop().publishBindings({{"key", "R", "Reload"},
                                  {"pad", "x", "Reload"},
                                  {"mouse", "left", "Fire"},
                                  {"key", "W", "move forward"}});
  game.engine->frame();
  // Reads the label afresh on each call and returns a copy of its text. Row numbers are places on
  // the current page, so the same row shows another action after a page turn.
  const auto keys = [&](int row) {
    return game.part(panel, "Frame/ControlsPage/Row" + std::to_string(row) + "/Keys")
        .component<Text>()
        ->text;
  };
  const auto action = [&](int row) {
    return game.part(panel, "Frame/ControlsPage/Row" + std::to_string(row) + "/Action")
        .component<Text>()
        ->text;
  };
  EXPECT_EQ(action(0), "Move forward");
  EXPECT_EQ(keys(0), "W");
  EXPECT_EQ(keys(5), "Mouse left") << "fire";
  // Both inputs of one action share a row, in the order published, and keyboard inputs go without
  // a device name.
  EXPECT_EQ(keys(7), "R, Pad x") << "reload";
  EXPECT_EQ(keys(1), "Unbound") << "move back";

  // Row 7 is the reload row checked above; the panel turns the row into the action it waits for.
  panel.CaptureBinding(7);
  game.engine->frame();
  EXPECT_EQ(game.desktop().capturing(), "Reload");
  EXPECT_TRUE(game.part(panel, "Frame/ControlsPage/CaptureNotice").activeSelf());

  // The second page carries on the list; its rows without an action are hidden.
  panel.NextBindingPage();
  game.engine->frame();
  EXPECT_EQ(panel.bindingPage(), 1);
  EXPECT_EQ(action(0), "Fire mode");
  EXPECT_FALSE(game.part(panel, "Frame/ControlsPage/Row15").activeSelf());
  panel.ResetBindings();
  EXPECT_EQ(game.desktop().capturing(), "") << "a reset ends the wait";
  // The return to the defaults reaches DesktopSettings as a request, which is picked up here.
  EXPECT_TRUE(game.desktop().takeDefaultBindingsRequest());
}

}  // namespace
}  // namespace rl::test
