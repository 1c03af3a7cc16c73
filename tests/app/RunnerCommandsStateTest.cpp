/*
 * Runs short scripts through a Runner and checks how `set state`, `print state` and `expect state`
 * act on the static fields of PlayerPref and PlayerPrefQuest. The fixture copies those fields
 * while it is being built and writes them back in its destructor, since statics outlive a test. A
 * run gives 0 when the script passes, 1 when an expectation differs and 2 when a line is
 * malformed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Runner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/PlayerPref.h"

namespace rl::test {
namespace {

/// Scripts against the game state record; the fields a case touches are put back after it.
class RunnerStateTest : public ::testing::Test {
 protected:
  RunnerStateTest() {
    options.memorySave = true;
    installPrefs(engine, options);
  }
  ~RunnerStateTest() override {
    PlayerPref::Health = saved.health;
    PlayerPref::Sensitivity = saved.sensitivity;
    PlayerPref::IsSoundOn = saved.sound;
    PlayerPref::MissionName = saved.missionName;
    PlayerPrefQuest::ClickButton = saved.clickButton;
  }

  // A new Runner per call starts line numbers again at 1, while `engine` and `out` carry over. The
  // name given here is the prefix of reported lines, as in "state.txt:2:".
  int run(const std::string& script) {
    std::istringstream in(script);
    Runner runner(engine, out);
    return runner.runScript(in, "state.txt");
  }

  // The default initialisers read the statics during construction, before the constructor body or
  // a test can change them. A test that touches another static must add it here and in the
  // destructor.
  struct {
    int health = PlayerPref::Health;
    float sensitivity = PlayerPref::Sensitivity;
    bool sound = PlayerPref::IsSoundOn;
    std::string missionName = PlayerPref::MissionName;
    int clickButton = PlayerPrefQuest::ClickButton;
  } saved;
  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  std::ostringstream out;
};

TEST_F(RunnerStateTest, ScriptsSetPrintAndExpectFieldsOfEachType) {
  LogCapture quiet;
  EXPECT_EQ(run("set state Health 40\n"
                "set state Sensitivity 0.25\n"
                "set state IsSoundOn false\n"
                "set state MissionName \"Night Raid\"\n"
                "set state PlayerPrefQuest.ClickButton 3\n"
                "print state Health\n"
                "print state Sensitivity\n"
                "print state IsSoundOn\n"
                "print state MissionName\n"
                "expect state PlayerPref.Health 40\n"
                "expect state PlayerPrefQuest.ClickButton 3\n"),
            0)
      << out.str();
  EXPECT_EQ(out.str(),
            "state Health = 40\nstate Sensitivity = 0.25\nstate IsSoundOn = false\n"
            "state MissionName = Night Raid\n");
  // Reading the statics directly shows that the script reached the real record, not just that its
  // own set and print agree.
  EXPECT_EQ(PlayerPref::Health, 40);
  EXPECT_FALSE(PlayerPref::IsSoundOn);
  EXPECT_EQ(PlayerPrefQuest::ClickButton, 3);
}

TEST_F(RunnerStateTest, AFieldThatDiffersFailsLikeAnyExpect) {
  PlayerPref::Health = 7;
  EXPECT_EQ(run("frames 1\nexpect state Health 100\n"), 1);
  EXPECT_EQ(out.str(), "state.txt:2: expect state Health failed: expected \"100\", got \"7\"\n");
}

struct BadStateLine {
  const char* name;
  const char* line;
  // The whole log text after "state.txt:2: ", compared for equality, so a change of wording in the
  // Runner must be made here too.
  const char* message;
};

// WithParamInterface adds only the parameter; the test base and the restoring of fields come from
// RunnerStateTest.
class RunnerBadStateLineTest : public RunnerStateTest,
                               public ::testing::WithParamInterface<BadStateLine> {};

TEST_P(RunnerBadStateLineTest, IsOneLogLineWithItsNumberAndLeavesTheRecordAlone) {
  PlayerPref::Health = 7;
  PlayerPref::IsSoundOn = true;
  LogCapture log;
  // Health must still be 7 for two reasons: the bad line wrote nothing (a half-read "12x" would
  // leave 12), and the third line, which would make it 1, never ran.
  EXPECT_EQ(run(std::string("frames 1\n") + GetParam().line + "\nset state Health 1\n"), 2);
  ASSERT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_EQ(log.lines().back().text, std::string("state.txt:2: ") + GetParam().message);
  EXPECT_EQ(PlayerPref::Health, 7) << "nothing after the bad line runs";
  EXPECT_TRUE(PlayerPref::IsSoundOn);
}

// The number cases cover text that a lenient reader would accept in part or out of range:
// 99999999999 does not fit a 32-bit int, whose largest value is 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerBadStateLineTest,
    ::testing::Values(
        BadStateLine{"unknown_field", "set state Helth 3",
                     "state: PlayerPref has no field \"Helth\""},
        BadStateLine{"unknown_field_read", "expect state Helth 3",
                     "state: PlayerPref has no field \"Helth\""},
        BadStateLine{"unknown_record", "print state Player.Health",
                     "state: no record called \"Player\""},
        BadStateLine{"not_whole", "set state Health 2.5",
                     "set state Health: \"2.5\" is not a whole number"},
        BadStateLine{"trailing_text", "set state Health 12x",
                     "set state Health: \"12x\" is not a whole number"},
        BadStateLine{"too_big", "set state Health 99999999999",
                     "set state Health: \"99999999999\" is not a whole number"},
        BadStateLine{"not_finite", "set state Sensitivity inf",
                     "set state Sensitivity: \"inf\" is not a number"},
        BadStateLine{"not_a_switch", "set state IsSoundOn yes",
                     "set state IsSoundOn: \"yes\" is not true or false"},
        BadStateLine{"missing_value", "set state Health", "usage: set state FIELD VALUE"},
        BadStateLine{"unknown_kind", "set weather rain",
                     "nothing to set called \"weather\" (can set: pref, state, position)"},
        BadStateLine{"bad_pref_type", "set pref TotalDoller bool 1",
                     "usage: set pref KEY int|float|string VALUE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rl::test
