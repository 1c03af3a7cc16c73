#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/Bootstrap.h"
#include "app/Runner.h"
#include "frontend/WindowOptions.h"

namespace rl {

/// Everything the command line decides for one run of the game.
struct CommandLine {
  LaunchOptions launch;
  WindowOptions window;
  bool headless = false;
  std::string script;
  /// Build number of the scene to start in; -1 the first (the menu).
  int scene = -1;
  float demoSeconds = 3.0f;
  bool freshSave = false;
  bool saveDirGiven = false;
  /// Frame lengths of a script run.
  FrameTiming timing;
};

/// The command line read, or the exit code when the run ends here: 0 after --help or
/// --version (printed to `out`), 2 after one line to `err` naming what was wrong.
struct ParsedCommandLine {
  CommandLine options;
  std::optional<int> exitCode;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

}  // namespace rl
