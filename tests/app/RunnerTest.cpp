/*
 * Checks the script Runner at three levels: scripts run in-process against test scenes, the frame
 * timing and value comparison it relies on, and the built executable started through the shell.
 * In-process cases read the return code, the printed text and the captured log; executable cases
 * read the exit status, the error output and what a later start finds in the save. The codes agree
 * at both levels: 0 for a pass, 1 for a failed expectation, 2 for a malformed line, and the
 * executable also gives 2 for a refused frame flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

class RunnerTest : public ::testing::Test, public EngineFixture {
 protected:
  RunnerTest() {
    // EXPECT is used because googletest's ASSERT macros return from the function, which does not
    // compile in a constructor.
    EXPECT_TRUE(engine.scenes().readIndex());
    EXPECT_TRUE(engine.scenes().loadScene("Front"));  // Field names the Keeper it leaves
  }

  // Each call builds a new Runner over the same engine and output stream, so a test that runs
  // twice must reload its scene to reset objects and must allow for text already in `out`.
  int run(const std::string& script, const FrameTiming& timing = {}) {
    std::istringstream in(script);
    Runner runner(engine, out, timing);
    return runner.runScript(in, "play.txt");
  }
  std::ostringstream out;
};

TEST_F(RunnerTest, AScriptLoadsRunsCallsAndPrintsOneLinePerPrint) {
  LogCapture log;
  const int code = run(R"(# a comment line
load Field
frames 2   # trailing comment
call /Camp Recorder.Bump
call /Camp Recorder.Add 1.5
call /Camp/Tent2 SceneObject.SetActive false
wait 0.5
print field /Camp Recorder.count
print field /Camp Recorder.label
expect field /Camp Recorder.amount 1.5
expect field /Camp/Tent3 Recorder.label "tent"
print scene
)");
  EXPECT_EQ(code, 0) << out.str() << (log.lines().empty() ? "" : log.lines().front().text);
  // The count is 4 because Field starts it at 3 and Bump adds one; Add changes only the amount.
  EXPECT_EQ(out.str(),
            "field /Camp Recorder.count = 4\n"
            "field /Camp Recorder.label = camp\n"
            "scene = Field\n");
  // Two frames of 1/60 s and a wait of 0.5 s make about 0.533 s, so loading, calling and printing
  // add no game time.
  EXPECT_NEAR(engine.time().realtimeSinceStartup, 2.0 / 60 + 0.5, 1e-3);
  // The object itself, switched as a scene binding switches it.
  EXPECT_FALSE(engine.find("/Camp/Tent2")->activeSelf());
}

TEST_F(RunnerTest, AScriptSavedWithEitherLineEndingRunsAlike) {
  // Every line ends in a number or a quoted text, where a left-over carriage return would
  // make "40\r" no number; the last line has no ending at all.
  const char* lines[] = {"load Field",
                         "frames 40",
                         "call /Camp Recorder.Add 1.5",
                         "expect field /Camp Recorder.amount 1.5",
                         "expect field /Camp/Tent3 Recorder.label \"tent\"",
                         "# a note",
                         "wait 0.5",
                         "print field /Camp Recorder.amount"};
  for (const char* ending : {"\n", "\r\n"}) {
    SCOPED_TRACE(ending[0] == '\r' ? "CRLF" : "LF");
    std::string script;
    for (const char* line : lines) {
      // The ending goes in front of every line but the first, which is what leaves the last one
      // without any.
      script += script.empty() ? line : ending + std::string(line);
    }
    // Both passes share `out`, so it is emptied to compare the second pass alone. The amount is
    // 1.5 again, not 3, because the script loads Field afresh.
    out.str("");
    LogCapture log;
    EXPECT_EQ(run(script), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_EQ(out.str(), "field /Camp Recorder.amount = 1.5\n");
  }
}

TEST_F(RunnerTest, AFailedExpectNamesItsLineAndEndsTheRunWithCodeOne) {
  const int code =
      run("load Field\n\nexpect field /Camp Recorder.count 9\ncall /Camp Recorder.Bump\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out.str(),
            "play.txt:3: expect field /Camp Recorder.count failed: expected \"9\", got \"3\"\n");
  EXPECT_EQ(engine.find("/Camp")->component<Recorder>()->count, 3)
      << "nothing runs after a failure";
}

struct BadLine {
  const char* name;
  const char* line;
  // Text looked for inside the log line after its number; it may be just the start of the full
  // message.
  const char* message;
};

class RunnerBadLineTest : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(RunnerBadLineTest, AMalformedLineIsReportedWithItsNumberAndCodeTwo) {
  LogCapture log;
  // Loading Field first gives the cases real objects such as /Camp to name, and makes the bad line
  // number 2.
  EXPECT_EQ(run(std::string("load Field\n") + GetParam().line + "\n"), 2);
  ASSERT_EQ(log.countAtLeast(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(std::string("play.txt:2: ") + GetParam().message))
      << log.lines().front().text;
}

// Several cases are wrong in one respect only, so that a single check is tested. /Camp/Tent1
// exists but has no Recorder, 3601 is one second past the longest wait, and the label really is
// "camp", yet `within` refuses it because it compares numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerBadLineTest,
    ::testing::Values(
        BadLine{"unknown_command", "jump 3", "unknown command \"jump\""},
        BadLine{"arity", "frames", "usage: frames N"},
        BadLine{"bad_number", "frames many", "frames needs a whole number >= 0"},
        BadLine{"negative_wait", "wait -1", "wait needs a number of seconds from 0 to 3600"},
        // Numbers the text reader takes but no wait can last: refused, not waited out as
        // no frames at all.
        BadLine{"endless_wait", "wait inf", "wait needs a number of seconds from 0 to 3600"},
        BadLine{"huge_wait", "wait 1e300", "wait needs a number of seconds from 0 to 3600"},
        BadLine{"nan_wait", "wait nan", "wait needs a number of seconds from 0 to 3600"},
        BadLine{"long_wait", "wait 3601", "wait needs a number of seconds from 0 to 3600"},
        BadLine{"quote", "print field \"/Camp", "unclosed quote"},
        BadLine{"no_object", "call /Nope Recorder.Bump", "no object at \"/Nope\""},
        BadLine{"no_component", "call /Camp/Tent1 Recorder.Bump", "/Camp/Tent1 has no Recorder"},
        BadLine{"switch_nothing", "call /Nope SceneObject.SetActive false",
                "no object at \"/Nope\""},
        BadLine{"switch_without_state", "call /Camp SceneObject.SetActive",
                "call SceneObject.SetActive takes true or false"},
        BadLine{"no_operation", "call /Camp Recorder.Jump", "Recorder has no operation \"Jump\""},
        BadLine{"no_field", "print field /Camp Recorder.speed", "Recorder has no field \"speed\""},
        BadLine{"bad_argument", "call /Camp Recorder.Add lots", "call Recorder.Add failed"},
        BadLine{"unknown_probe", "print weather", "nothing to print called \"weather\""},
        BadLine{"scene", "load Moon", "scene Moon did not load"},
        BadLine{"no_mission", "play 0", "play needs a mission number from 1, got \"0\""},
        // This world's first scene is no menu: it has no mission loader.
        BadLine{"no_loader", "play 1",
                "mission 1 did not start: mission 1: the menu scene has no mission loader"},
        BadLine{"bad_tolerance", "expect field /Camp Recorder.amount 0 within -1",
                "within needs a tolerance >= 0, got \"-1\""},
        BadLine{"text_within", "expect field /Camp Recorder.label camp within 1",
                "within compares numbers, got \"camp\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AnExpectWithinATolerancePassesOnlyInsideIt) {
  LogCapture quiet;
  // The amount 2.04 is 0.04 away from 2, inside 0.05, and 0.06 away from 2.1, inside 0.07.
  EXPECT_EQ(run("load Field\ncall /Camp Recorder.Add 2.04\n"
                "expect field /Camp Recorder.amount 2 within 0.05\n"
                "expect field /Camp Recorder.amount 2.1 within 0.07\n"),
            0);
  // The same distance of 0.04 is outside 0.03. Loading Field again matters: without it the second
  // Add would bring the amount to 4.08.
  EXPECT_EQ(run("load Field\ncall /Camp Recorder.Add 2.04\n"
                "expect field /Camp Recorder.amount 2 within 0.03\n"),
            1);
  // The passing run printed nothing, so this is the whole output. The long number is 2.04 held as
  // a float and printed with double precision.
  EXPECT_EQ(out.str(),
            "play.txt:3: expect field /Camp Recorder.amount failed: expected \"2 within 0.03\", "
            "got \"2.0399999618530273\"\n");
}

// ---------------------------------------------------------------- frame lengths

TEST(RunnerFrameTiming, FrameLengthsAndJitterAreReadOrRefused) {
  struct Case {
    const char* text;
    // Empty when the text must be refused.
    std::optional<double> frame;
  };
  // Accepted lengths run from 0.001 to 1 second, given as a number or one fraction: 2/120 reads as
  // 1/60. The range has to be checked after the division, since 1/0 gives infinity and 0/0 gives
  // NaN although their parts are ordinary numbers.
  for (const Case& c : {Case{"0.05", 0.05},  Case{"1/144", 1.0 / 144},
                        Case{"1", 1.0},      Case{"2/120", 1.0 / 60},
                        Case{"0", {}},       Case{"-0.05", {}},
                        Case{"1/-144", {}},  Case{"inf", {}},
                        Case{"nan", {}},     Case{"1e300", {}},
                        Case{"1/0", {}},     Case{"0/0", {}},
                        Case{"inf/inf", {}}, Case{"2", {}},
                        Case{"0.0001", {}},  Case{"1/", {}},
                        Case{"/144", {}},    Case{"", {}},
                        Case{"fast", {}},    Case{"1/144/2", {}}}) {
    SCOPED_TRACE(c.text);
    const std::optional<double> read = FrameTiming::parseFrameTime(c.text);
    // A mismatch ends the test here, so the comparison below never reads an empty expected value.
    ASSERT_EQ(read.has_value(), c.frame.has_value());
    if (read) {
      EXPECT_DOUBLE_EQ(*read, *c.frame);
    }
  }
  // The check is whether a value was read, not whether it is nonzero, so "0" counts as accepted.
  for (const char* good : {"0", "0.25", "0.9"}) {
    EXPECT_TRUE(FrameTiming::parseJitter(good)) << good;
  }
  // The limit is 0.9, so 0.95 is refused as well as 1. A jitter of 1 could shrink a frame to no
  // length at all.
  for (const char* bad : {"-0.1", "1", "0.95", "inf", "nan", "", "some"}) {
    EXPECT_FALSE(FrameTiming::parseJitter(bad)) << bad;
  }
}

TEST(RunnerFrameTiming, FramesAndWaitsStepAtTheRunsFrameLength) {
  struct Case {
    double frame;
    const char* script;
    uint64_t frames;
    double seconds;
  };
  // The frame counts are exact while the seconds have a tolerance: a rounding remainder after 144
  // steps of 1/144 must not cost a 145th frame. In the last case two frames reach 0.10, short of
  // 0.12, so a third ends the wait at 0.15.
  for (const Case& c : {Case{0.05, "frames 20", 20, 1.0}, Case{0.05, "wait 1", 20, 1.0},
                        Case{1.0 / 144, "wait 1", 144, 1.0}, Case{1.0 / 144, "wait 0.5", 72, 0.5},
                        Case{1.0 / 60, "hold Fire 1.5", 90, 1.5},
                        // A wait ends at the first frame that reaches it.
                        Case{0.05, "wait 0.12", 3, 0.15}}) {
    SCOPED_TRACE(std::string(c.script) + " at " + std::to_string(c.frame));
    // A new engine per case lets the frame count and the clock be compared from zero.
    Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
    // `hold Fire` works a control, so input has to be installed; plain waits run without it, as
    // the jitter test does.
    installInput(engine, PlatformOptions{});
    std::ostringstream out;
    Runner runner(engine, out, FrameTiming{c.frame, 0, 7});
    EXPECT_TRUE(runner.runLine(c.script));
    EXPECT_EQ(engine.time().frameCount, c.frames);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, c.seconds, 1e-5);
  }
}

TEST(RunnerFrameTiming, JitteredFramesRepeatWithTheSeedAndAWaitStillLastsItsSeconds) {
  // The frame lengths of one run, as the engine saw them.
  const auto lengths = [](uint64_t seed) {
    Engine engine{EngineConfig{RIDGELINE_TEST_DATA, seed}};
    std::ostringstream out;
    // The engine and the jitter share one seed on purpose: if the jitter drew from the engine's
    // source, the first draw checked at the end would no longer match a new Random.
    Runner runner(engine, out, FrameTiming{1.0 / 60, 0.5, seed});
    std::vector<float> seen;
    // Called as frames run, this keeps the unscaled length, which a change of time scale would not
    // alter.
    runner.setFrameObserver([&] { seen.push_back(engine.time().unscaledDeltaTime); });
    EXPECT_TRUE(runner.runLine("wait 2"));
    EXPECT_GE(engine.time().realtimeSinceStartup, 2 - 1e-6);
    // The wait may overshoot by less than its last frame, and the longest frame is 1.5/60, or
    // 0.025 s.
    EXPECT_LT(engine.time().realtimeSinceStartup, 2 + 1.5 / 60);
    for (const float length : seen) {
      // A jitter of 0.5 allows half to one and a half times the base length; the small margins
      // absorb float rounding.
      EXPECT_GE(length, 0.5f / 60 - 1e-6f);
      EXPECT_LE(length, 1.5f / 60 + 1e-6f);
    }
    // The game's own random source draws as it would without jitter.
    EXPECT_EQ(engine.random().value(), Random(seed).value());
    return seen;
  };
  // Comparing the vectors checks the number of frames as well as each length, with no tolerance,
  // so a seed must repeat its run exactly.
  const std::vector<float> first = lengths(7);
  EXPECT_EQ(lengths(7), first);
  EXPECT_NE(lengths(8), first);
  // The bounds above would also hold if no frame were jittered, so the lengths must be seen to
  // differ.
  EXPECT_GT(*std::max_element(first.begin(), first.end()),
            *std::min_element(first.begin(), first.end()));
}

TEST(RunnerValues, NumbersCompareWithToleranceAndTextExactly) {
  EXPECT_TRUE(Runner::valuesMatch("1.0000001", "1"));
  // The two lists differ only in spacing, so they have to be compared as values and not as text.
  EXPECT_TRUE(Runner::valuesMatch("[1, 2.5]", "[1,2.5]"));
  EXPECT_FALSE(Runner::valuesMatch("1.1", "1"));
  EXPECT_FALSE(Runner::valuesMatch("Camp", "camp"));
  EXPECT_TRUE(Runner::valuesMatch("true", "true"));
}

// The executable: exit codes and the failing line as a player's script run sees them.
TEST(RunnerExecutable, ExitCodeFollowsTheScriptAndTheFrameFlags) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    const char* script;
    const char* flags;
    int code;
    /// A refused flag is one line, before anything else is said.
    const char* firstError;
  };
  // An empty firstError leaves the error output unchecked. Two of the refused flags give only the
  // beginning of their message, which is enough because it is matched as a prefix.
  for (const Case& c :
       {Case{"frames 3\nexpect scene Menu\n", "", 0, ""},
        Case{"frames 3\r\nexpect scene Menu\r\n", "", 0, ""},
        Case{"frames 1\nexpect scene Field\n", "", 1, ""}, Case{"fly\n", "", 2, ""},
        Case{"wait 1\nexpect scene Menu\n", "--frame-time 1/144 --frame-jitter 0.3", 0, ""},
        Case{
            "frames 1\n", "--frame-time 0", 2,
            "ridgeline: --frame-time 0: needs seconds per frame from 0.001 to 1, as 0.05 or 1/144"},
        Case{"frames 1\n", "--frame-time inf", 2, "ridgeline: --frame-time inf: needs seconds"},
        Case{"frames 1\n", "--frame-jitter -0.2", 2,
             "ridgeline: --frame-jitter -0.2: needs a fraction of the frame from 0 to 0.9"}}) {
    SCOPED_TRACE(std::string(c.script) + c.flags);
    const std::string file = dir + "/runner-exe.txt";
    const std::string errors = dir + "/runner-exe.err";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the executable opens it.
    std::ofstream(file) << c.script;
    // Standard output is dropped and the error output goes to a file that the shell empties for
    // each case, so a message from an earlier case cannot be read by mistake.
    const std::string command = std::string(RIDGELINE_BINARY) + " --headless --script " + file +
                                " --scene 0 " + c.flags + " --data-dir " + dir +
                                "/runner-save --fresh-save > /dev/null 2>" + errors;
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    if (*c.firstError != '\0') {
      std::ifstream in(errors);
      std::string first;
      std::string more;
      std::getline(in, first);
      // Searching backwards from position 0 can match only at the very start of the line.
      EXPECT_EQ(first.rfind(c.firstError, 0), 0u) << first;
      EXPECT_FALSE(std::getline(in, more)) << "one line only, got also: " << more;
    }
  }
}

// `kill` ends the game where it stands: a write made before it is in the save at the next
// start, one after it never happens, and the run still counts as passed.
TEST(RunnerExecutable, AKilledGameKeepsWhatReachedTheSaveAndNothingAfter) {
  const std::string dir = ::testing::TempDir();
  const std::string save = dir + "/runner-killed-save";
  // Both runs use the same save directory, so the second start sees what the first one left. The
  // flags are a parameter because only the first run may begin with a fresh save.
  auto runScript = [&](const char* name, const char* script, const char* flags) {
    const std::string file = dir + "/" + name;
    std::ofstream(file) << script;
    const std::string command = std::string(RIDGELINE_BINARY) + " --headless --script " + file +
                                " --data-dir " + save + " " + flags + " > /dev/null 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
  };
  // Kept is written before the kill and Lost after it; the killed run must still exit with 0.
  EXPECT_EQ(runScript("runner-kill.txt", "set pref Kept int 7\nkill\nset pref Lost int 1\n",
                      "--fresh-save"),
            0);
  // Without --fresh-save this start reads the earlier save. A pref that was never written reads as
  // "(missing)", which is how the script can expect its absence.
  EXPECT_EQ(
      runScript("runner-after-kill.txt", "expect pref Kept 7\nexpect pref Lost (missing)\n", ""),
      0);
}

}  // namespace
}  // namespace rl::test
