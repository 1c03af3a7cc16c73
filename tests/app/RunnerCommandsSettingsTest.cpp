#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/Runner.h"
#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/RenderWorld.h"

namespace rl::test {
namespace {

class RunnerSettingsTest : public ::testing::Test {
 protected:
  RunnerSettingsTest() {
    options.memorySave = true;
    installPlatform(engine, options);
  }

  int run(const std::string& script) {
    std::istringstream in(script);
    Runner runner(engine, out);
    return runner.runScript(in, "settings.txt");
  }

  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  std::ostringstream out;
};

// Each setting is read from the service the game hands it to, none from another's field.
TEST_F(RunnerSettingsTest, EachSettingReadsTheServiceThatHoldsIt) {
  engine.service<RenderWorld>()->setQualityLevel(4);
  WindowSettings window;
  window.frameCap = 120;
  window.pauseOnFocusLoss = false;
  window.hudScale = 1.25f;
  window.mode = WindowMode::Borderless;
  window.width = 1024;
  window.height = 768;
  engine.service<RenderWorld>()->setWindowSettings(window);
  engine.service<Audio>()->setMix(SoundMix{0.5f, 0.25f, 0.75f});
  DesktopSettings& desktop = *engine.service<DesktopSettings>();
  desktop.invertLook = true;
  desktop.fieldOfView = 90;

  struct Case {
    const char* name;
    const char* value;
  };
  for (const Case& c :
       {Case{"quality", "4"}, Case{"frameCap", "120"}, Case{"pauseOnFocusLoss", "false"},
        Case{"hudScale", "1.25"}, Case{"windowMode", "borderless"}, Case{"resolution", "1024x768"},
        Case{"masterVolume", "0.5"}, Case{"musicVolume", "0.25"}, Case{"effectsVolume", "0.75"},
        Case{"invertLook", "true"}, Case{"fieldOfView", "90"}}) {
    SCOPED_TRACE(c.name);
    out.str("");
    EXPECT_EQ(run(std::string("print setting ") + c.name + "\n"), 0);
    EXPECT_EQ(out.str(), std::string("setting ") + c.name + " = " + c.value + "\n");
  }
}

TEST_F(RunnerSettingsTest, AnUnknownSettingIsAMalformedLineNamingTheKnownOnes) {
  LogCapture log;
  EXPECT_EQ(run("expect setting brightness 1\n"), 2);
  ASSERT_FALSE(log.lines().empty());
  const std::string& line = log.lines().back().text;
  EXPECT_NE(line.find("settings.txt:1: setting: no setting called \"brightness\""),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("frameCap"), std::string::npos) << line;
}

// `key` presses a key for the controls row waiting for one, as the window's devices would:
// the key is bound to that action alone (moved off the action it did before), Escape
// cancels the wait, and with no row waiting nothing changes.
TEST(RunnerSettingsKeys, AKeyPressedForAWaitingRowIsBoundToItsActionAlone) {
  PlatformOptions options;
  options.memorySave = true;
  struct Case {
    const char* waiting;
    const char* key;
    /// The key's action in the chosen table afterwards; empty: no table chosen.
    const char* boundTo;
    /// A key that no longer does the waiting action; empty for none.
    const char* freed;
  };
  for (const Case& c : {Case{"Reload", "K", "Reload", "R"}, Case{"Reload", "F", "Reload", "R"},
                        Case{"Reload", "Escape", "", ""}, Case{"", "K", "", ""}}) {
    SCOPED_TRACE(std::string(c.waiting) + " " + c.key);
    Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 7}};
    installPlatform(engine, options);
    DesktopSettings& desktop = *engine.service<DesktopSettings>();
    if (*c.waiting != '\0') {
      desktop.beginCapture(c.waiting);
    }
    std::ostringstream out;
    std::istringstream in(std::string("key \"") + c.key + "\"\n");
    LogCapture quiet;
    EXPECT_EQ(Runner(engine, out).runScript(in, "keys.txt"), 0);
    EXPECT_TRUE(desktop.capturing().empty());
    if (*c.boundTo == '\0') {
      EXPECT_EQ(desktop.chosenTable(), "");
      continue;
    }
    const nlohmann::json keys = nlohmann::json::parse(desktop.chosenTable())["keys"];
    EXPECT_EQ(keys.value(c.key, ""), c.boundTo);
    EXPECT_FALSE(keys.contains(c.freed)) << desktop.chosenTable();
  }
}

TEST(RunnerSettingsKeys, AKeyWithNoSuchNameIsAMalformedLine) {
  PlatformOptions options;
  options.memorySave = true;
  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 7}};
  installPlatform(engine, options);
  engine.service<DesktopSettings>()->beginCapture("Reload");
  std::ostringstream out;
  std::istringstream in("key Hyperspace\n");
  LogCapture log;
  EXPECT_EQ(Runner(engine, out).runScript(in, "keys.txt"), 2);
  EXPECT_EQ(engine.service<DesktopSettings>()->capturing(), "Reload");
}

// `controls` lists every input of the chosen table that does the action, from each device.
TEST_F(RunnerSettingsTest, ControlsListTheChosenTablesInputsOfAnAction) {
  DesktopSettings& desktop = *engine.service<DesktopSettings>();
  EXPECT_EQ(run("expect controls Reload \"(game's table)\"\n"), 0) << out.str();
  desktop.setChosenTable(
      R"({"keys":{"F":"Reload","K":"Reload","R":"Use"},"mouseButtons":{"left":"Fire"},)"
      R"("padButtons":{"x":"Reload"}})");
  EXPECT_EQ(run("expect controls Reload \"key F, key K, pad x\"\n"
                "expect controls Fire \"mouse left\"\n"
                "expect controls Jump \"\"\n"),
            0)
      << out.str();
}

}  // namespace
}  // namespace rl::test
