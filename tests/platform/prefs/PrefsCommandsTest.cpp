/*
 * Drives the pref commands of the script runner and checks exit code and printed text together.
 * Each script runs against an engine whose prefs live in memory, so no save file is read or left
 * behind. The cases show three outcomes: 0 when all goes well, 1 for an expect that does not hold,
 * and 2 for a command that cannot be understood.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

struct ScriptRun {
  int exitCode;
  std::string output;
};

// Captures the log for the length of the run; what the caller compares is only the text the runner
// wrote to its own stream.
ScriptRun runScript(rl::Engine& engine, const std::string& script) {
  std::ostringstream out;
  std::istringstream in(script);
  rl::LogCapture quiet;
  rl::Runner runner(engine, out);
  const int code = runner.runScript(in, "prefs.txt");
  return {code, out.str()};
}

}  // namespace

TEST(PrefsCommands, ScriptsSetAndCheckStoredValues) {
  struct Case {
    const char* name;
    std::string script;
    int exitCode;
    std::string output;
  };
  // The quoted key ends in a space that belongs to it, which is why its printed line has two
  // spaces before the equals sign. Scripts that end with 2 print nothing to the stream.
  const std::vector<Case> cases = {
      {"each type",
       "set pref TotalDoller int 120\nset pref sensivity float 0.5\n"
       "set pref \"Total Enemies Kills By Weapon \" string \"M4 A1\"\n"
       "print pref TotalDoller\nprint pref sensivity\n"
       "print pref \"Total Enemies Kills By Weapon \"\nprint pref Nothing\n"
       "expect pref TotalDoller 120\nexpect pref sensivity 0.5\n",
       0,
       "pref TotalDoller = 120\npref sensivity = 0.5\n"
       "pref Total Enemies Kills By Weapon  = M4 A1\npref Nothing = (missing)\n"},
      {"a failed expect", "set pref TotalMedal int 3\nexpect pref TotalMedal 4\n", 1,
       "prefs.txt:2: expect pref TotalMedal failed: expected \"4\", got \"3\"\n"},
      {"not a whole number", "set pref TotalMedal int 3.5\n", 2, ""},
      {"not a number", "set pref sensivity float fast\n", 2, ""},
      {"not a finite number", "set pref sensivity float nan\n", 2, ""},
      {"unknown type", "set pref sound bool 1\n", 2, ""},
      {"not a pref", "set prefs sound int 1\n", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so a value stored by one script cannot satisfy the next.
    rl::Engine engine(rl::EngineConfig{RIDGELINE_TEST_DATA, 7});
    rl::PlatformOptions options;
    options.memorySave = true;
    rl::installPrefs(engine, options);
    const ScriptRun run = runScript(engine, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(PrefsCommands, ABadValueLeavesTheStoreUntouched) {
  rl::Engine engine(rl::EngineConfig{RIDGELINE_TEST_DATA, 7});
  rl::PlatformOptions options;
  options.memorySave = true;
  rl::installPrefs(engine, options);
  // The text begins with valid digits, so a parser that stopped at the first bad character would
  // store 12.
  runScript(engine, "set pref TotalDoller int 12x\n");
  EXPECT_FALSE(engine.service<rl::Prefs>()->hasKey("TotalDoller"));
}
