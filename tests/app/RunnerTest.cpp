#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "platform/core/SceneManager.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

class RunnerTest : public ::testing::Test, public EngineFixture {
 protected:
  RunnerTest() {
    EXPECT_TRUE(engine.scenes().readIndex());
    EXPECT_TRUE(engine.scenes().loadScene("Front"));  // Field names the Keeper it leaves
  }

  int run(const std::string& script) {
    std::istringstream in(script);
    Runner runner(engine, out);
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
wait 0.5
print field /Camp Recorder.count
print field /Camp Recorder.label
expect field /Camp Recorder.amount 1.5
expect field /Camp/Tent3 Recorder.label "tent"
print scene
)");
  EXPECT_EQ(code, 0) << out.str() << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_EQ(out.str(),
            "field /Camp Recorder.count = 4\n"
            "field /Camp Recorder.label = camp\n"
            "scene = Field\n");
  EXPECT_NEAR(engine.time().realtimeSinceStartup, 2.0 / 60 + 0.5, 1e-3);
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
      script += script.empty() ? line : ending + std::string(line);
    }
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
  const char* message;
};

class RunnerBadLineTest : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(RunnerBadLineTest, AMalformedLineIsReportedWithItsNumberAndCodeTwo) {
  LogCapture log;
  EXPECT_EQ(run(std::string("load Field\n") + GetParam().line + "\n"), 2);
  ASSERT_EQ(log.countAtLeast(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(std::string("play.txt:2: ") + GetParam().message))
      << log.lines().front().text;
}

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
        BadLine{"no_operation", "call /Camp Recorder.Jump", "Recorder has no operation \"Jump\""},
        BadLine{"no_field", "print field /Camp Recorder.speed", "Recorder has no field \"speed\""},
        BadLine{"bad_argument", "call /Camp Recorder.Add lots", "call Recorder.Add failed"},
        BadLine{"unknown_probe", "print weather", "nothing to print called \"weather\""},
        BadLine{"scene", "load Moon", "scene Moon did not load"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerValues, NumbersCompareWithToleranceAndTextExactly) {
  EXPECT_TRUE(Runner::valuesMatch("1.0000001", "1"));
  EXPECT_TRUE(Runner::valuesMatch("[1, 2.5]", "[1,2.5]"));
  EXPECT_FALSE(Runner::valuesMatch("1.1", "1"));
  EXPECT_FALSE(Runner::valuesMatch("Camp", "camp"));
  EXPECT_TRUE(Runner::valuesMatch("true", "true"));
}

// The executable: exit codes and the failing line as a player's script run sees them.
TEST(RunnerExecutable, ExitCodeFollowsTheScript) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    const char* script;
    int code;
  };
  for (const Case& c :
       {Case{"frames 3\nexpect scene Menu\n", 0}, Case{"frames 3\r\nexpect scene Menu\r\n", 0},
        Case{"frames 1\nexpect scene Field\n", 1}, Case{"fly\n", 2}}) {
    const std::string file = dir + "/runner-exe.txt";
    std::ofstream(file) << c.script;
    const std::string command = std::string(RIDGELINE_BINARY) + " --headless --script " + file +
                                " --scene 0 --data-dir " + dir +
                                "/runner-save --fresh-save > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.script;
  }
}

}  // namespace
}  // namespace rl::test
