// ridgeline: the game. Without a display (or with --headless) it runs playtest scripts or
// the headless demo.

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Bootstrap.h"
#include "app/Demo.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

int main(int argc, char** argv) {
  CLI::App app{"Ridgeline Ops: sniper and commando missions"};
  bool headless = false;
  std::string script;
  int scene = -1;
  uint64_t seed = 1;
  std::string dataDir;
  std::string dataRoot = RIDGELINE_DATA_ROOT;
  float demoSeconds = 3.0f;
  bool freshSave = false;
  std::string hostMode = "ask";
  std::string platformName = "desktop";
  std::string language;
  std::string frameTime;
  std::string frameJitter;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--script", script, "Playtest script to run (headless)");
  app.add_option("--scene", scene, "Build number of the scene to load first");
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", dataDir, "Folder of the save file");
  app.add_option("--data-root", dataRoot, "Folder of the game's data (scenes, resources)");
  app.add_option("--demo-seconds", demoSeconds, "Length of the headless demo");
  app.add_flag("--fresh-save", freshSave, "Start from an empty save (needs --data-dir)");
  app.add_option("--host", hostMode, "How the simulated host answers videos and purchases")
      ->check(CLI::IsMember({"auto-success", "auto-fail", "ask"}));
  app.add_option("--platform", platformName, "The platform the game behaves as")
      ->check(CLI::IsMember({"desktop", "android"}));
  app.add_option("--lang", language,
                 "System language to behave as: a locale (zh_CN, zh_TW, en_US) or a language "
                 "name (ChineseSimplified, English); default: the locale environment");
  CLI::Option* frameTimeOption =
      app.add_option("--frame-time", frameTime,
                     "Seconds per frame of a script run, as 0.05 or 1/144 (default 1/60)");
  CLI::Option* frameJitterOption =
      app.add_option("--frame-jitter", frameJitter,
                     "Fraction by which each frame of a script run is longer or shorter, drawn "
                     "from --seed (default 0)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  rl::FrameTiming timing;
  timing.seed = seed;
  if (frameTimeOption->count() > 0) {
    const std::optional<double> length = rl::FrameTiming::parseFrameTime(frameTime);
    if (!length) {
      rl::Log::error("--frame-time {}: needs seconds per frame from {} to {}, as 0.05 or 1/144",
                     frameTime, rl::FrameTiming::kShortestFrame, rl::FrameTiming::kLongestFrame);
      return 2;
    }
    timing.frameTime = *length;
  }
  if (frameJitterOption->count() > 0) {
    const std::optional<double> fraction = rl::FrameTiming::parseJitter(frameJitter);
    if (!fraction) {
      rl::Log::error("--frame-jitter {}: needs a fraction of the frame from 0 to {}", frameJitter,
                     rl::FrameTiming::kMostJitter);
      return 2;
    }
    timing.jitter = *fraction;
  }

  rl::LaunchOptions options;
  options.dataRoot = dataRoot;
  options.seed = seed;
  if (!dataDir.empty())
    options.platform.saveDir = dataDir;
  options.platform.hostMode = hostMode;
  options.platform.platformName = platformName;
  options.platform.language = language;
  if (freshSave) {
    if (dataDir.empty()) {
      rl::Log::error("--fresh-save needs --data-dir");
      return 2;
    }
    // Only the game's own files go: the folder may be one the player keeps other things in.
    std::error_code ec;
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "navcache"})
      std::filesystem::remove_all(options.platform.saveDir / name, ec);
  }

  rl::Engine engine(rl::EngineConfig{options.dataRoot, seed});
  rl::bootstrap(engine, options);
  if (!engine.scenes().readIndex())
    return 2;

  if (!headless) {
    std::cout << "The window front end is not built yet; running the headless demo." << std::endl;
  }
  if (script.empty())
    return rl::runHeadlessDemo(engine, demoSeconds);

  if (scene >= 0 && !engine.scenes().loadScene(scene))
    return 2;
  std::ifstream in(script);
  if (!in) {
    rl::Log::error("--script {}: cannot open the file", script);
    return 2;
  }
  rl::Runner runner(engine, std::cout, timing);
  return runner.runScript(in, script);
}
