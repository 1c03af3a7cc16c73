// ridgeline: the game. With a display it opens the game's window; without one (or with
// --headless) it runs playtest scripts or the headless demo.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Bootstrap.h"
#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/MissionStart.h"
#include "app/Runner.h"
#include "frontend/GameWindow.h"
#include "frontend/PlayLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace {

/// `--scene N`: a mission (N from 1) starts through the menu's loader, as a player starts
/// it; the menu (0) loads as it is. Without the flag a script starts in no scene and the
/// window in the menu.
bool startScene(rl::Engine& engine, int scene, bool menuByDefault) {
  if (scene >= 1) {
    return rl::startMissionFromMenu(engine, scene) != nullptr;
  }
  if (scene == 0 || menuByDefault) {
    return engine.scenes().loadScene(0);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const rl::ParsedCommandLine parsed = rl::parseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitCode) {
    return *parsed.exitCode;
  }
  const rl::CommandLine& cli = parsed.options;
  const rl::LaunchOptions& options = cli.launch;
  if (cli.freshSave) {
    if (!cli.saveDirGiven) {
      rl::Log::error("--fresh-save needs --data-dir");
      return 2;
    }
    // Only the game's own files go: the folder may be one the player keeps other things in.
    std::error_code ec;
    for (const char* name :
         {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "navcache"}) {
      std::filesystem::remove_all(options.platform.saveDir / name, ec);
    }
  }

  rl::Engine engine(rl::EngineConfig{options.dataRoot, options.seed});
  rl::bootstrap(engine, options);
  if (!engine.scenes().readIndex()) {
    return 2;
  }

  if (!cli.script.empty()) {
    if (!startScene(engine, cli.scene, false)) {
      return 2;
    }
    std::ifstream in(cli.script);
    if (!in) {
      rl::Log::error("--script {}: cannot open the file", cli.script);
      return 2;
    }
    rl::Runner runner(engine, std::cout, cli.timing);
    return runner.runScript(in, cli.script);
  }

  if (!cli.headless) {
    std::string why;
    if (std::unique_ptr<rl::GameWindow> game = rl::GameWindow::open(engine, cli.window, why)) {
      rl::addPlayLayers(*game, engine, options.platform.saveDir);
      if (!startScene(engine, cli.scene, true)) {
        return 2;
      }
      return game->run();
    }
    rl::Log::warning("{}; running the headless demo", why);
  }
  return rl::runHeadlessDemo(engine, cli.demoSeconds, cli.scene);
}
