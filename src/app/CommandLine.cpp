/*
 * Declares the options on a CLI11 parser, lets it fill locals and fields, then checks what CLI11
 * cannot and copies the results into the options of the run. Each local starts from the default it
 * stands for, so an option that was not given changes nothing when it is copied back. Every early
 * return sets an exit code; a result without one means the game should go on. The window overrides
 * are filled last, because they copy values settled by the steps before them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "platform/render/RenderWorld.h"

namespace rl {

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  CommandLine& o = parsed.options;
  CLI::App app{"Ridgeline Ops: sniper and commando missions", "ridgeline"};
  app.set_version_flag("--version", std::string("Ridgeline Ops ") + RIDGELINE_VERSION);

  // Texts that need more than CLI11's conversion are read into strings first: paths, WIDTHxHEIGHT,
  // "off" as a frame cap, and fractions such as 1/144.
  std::string dataDir;
  std::string dataRoot = o.launch.dataRoot.string();
  uint64_t seed = o.launch.seed;
  std::string hostMode = o.launch.platform.hostMode;
  std::string platformName = o.launch.platform.platformName;
  std::string resolution;
  std::string frameCap = "60";
  // The value is not read later: whether --windowed was given is taken from its option's count,
  // and the mode from the fullscreen flag.
  bool windowed = false;
  bool keepRunningUnfocused = false;
  std::string screenshot;
  std::string frameTime;
  std::string frameJitter;
  float hudScale = o.launch.window.hudScale;

  app.add_flag("--headless", o.headless, "Run without a window");
  app.add_option("--script", o.script, "Playtest script to run (without a window)");
  app.add_option("--scene", o.scene,
                 "Build number of the scene to start in (0 the menu; a mission starts through the "
                 "menu's loader)");
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", dataDir, "Folder of the save file");
  app.add_option("--data-root", dataRoot, "Folder of the game's data (scenes, resources)");
  app.add_option("--demo-seconds", o.demoSeconds, "Length of the headless demo");
  app.add_flag("--fresh-save", o.freshSave, "Start from an empty save (needs --data-dir)");
  app.add_option("--host", hostMode, "How the simulated host answers videos and purchases")
      ->check(CLI::IsMember({"auto-success", "auto-fail", "ask"}));
  app.add_option("--platform", platformName, "The platform the game behaves as")
      ->check(CLI::IsMember({"desktop", "android"}));
  app.add_option("--lang", o.launch.platform.language,
                 "System language to behave as: a locale (zh_CN, zh_TW, en_US) or a language "
                 "name (ChineseSimplified, English); default: the locale environment");
  auto* windowedFlag = app.add_flag("--windowed", windowed, "Play in a window (the default)");
  // Giving both --windowed and --fullscreen is a parse error, so the run ends with exit code 2 and
  // neither one silently wins.
  auto* fullscreenFlag =
      app.add_flag("--fullscreen", o.window.fullscreen, "Play on the whole desktop")
          ->excludes(windowedFlag);
  auto* resolutionOption =
      app.add_option("--resolution", resolution, "Window size, WIDTHxHEIGHT (default 1280x720)");
  // The list of allowed texts also guards the conversion further down: whatever is not "off" is a
  // plain whole number by then.
  auto* frameCapOption =
      app.add_option("--frame-cap", frameCap, "Frames per second at most: 30, 60, 120 or off")
          ->check(CLI::IsMember({"30", "60", "120", "off"}));
  auto* unfocusedFlag =
      app.add_flag("--keep-running-unfocused", keepRunningUnfocused,
                   "Keep playing and sounding while the window is in the background");
  app.add_flag("--all-weapons", o.launch.allWeapons,
               "Carry every gun in the missions, with full reserves");
  auto* hudScaleOption =
      app.add_option("--hud-scale", hudScale, "Size of the interface, 0.5 to 2 (default 1)")
          ->check(CLI::Range(0.5f, 2.0f));
  app.add_option("--frames", o.window.frames, "Draw this many frames, then quit")
      ->check(CLI::PositiveNumber);
  app.add_option("--screenshot", screenshot,
                 "Write the last frame drawn to this PNG file (with --frames, default 60)");

  // A debug aid, left out of --help: the window loses its OpenGL context before this
  // frame, as after a driver reset.
  app.add_option("--debug-lose-context", o.window.loseContextAtFrame)
      ->check(CLI::PositiveNumber)
      ->group("");

  CLI::Option* frameTimeOption =
      app.add_option("--frame-time", frameTime,
                     "Seconds per frame of a script run, as 0.05 or 1/144 (default 1/60)");
  CLI::Option* frameJitterOption =
      app.add_option("--frame-jitter", frameJitter,
                     "Fraction by which each frame of a script run is longer or shorter, drawn "
                     "from --seed (default 0)");

  // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
  // before the general one; otherwise --help would print an error and end with 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    parsed.exitCode = 0;
    return parsed;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    parsed.exitCode = 0;
    return parsed;
  } catch (const CLI::ParseError& e) {
    err << "ridgeline: " << e.what() << " (see --help)\n";
    parsed.exitCode = 2;
    return parsed;
  }

  if (!resolution.empty()) {
    std::string why;
    const std::optional<Resolution> size = parseResolution(resolution, why);
    if (!size) {
      err << "ridgeline: --resolution " << why << "\n";
      parsed.exitCode = 2;
      return parsed;
    }
    o.window.width = size->width;
    o.window.height = size->height;
  }
  // The count is tested, not the text, so an empty value that was given is reported and not
  // mistaken for a missing option.
  if (frameTimeOption->count() > 0) {
    const std::optional<double> length = FrameTiming::parseFrameTime(frameTime);
    if (!length) {
      err << "ridgeline: --frame-time " << frameTime << ": needs seconds per frame from "
          << FrameTiming::kShortestFrame << " to " << FrameTiming::kLongestFrame
          << ", as 0.05 or 1/144\n";
      parsed.exitCode = 2;
      return parsed;
    }
    o.timing.frameTime = *length;
  }
  if (frameJitterOption->count() > 0) {
    const std::optional<double> fraction = FrameTiming::parseJitter(frameJitter);
    if (!fraction) {
      err << "ridgeline: --frame-jitter " << frameJitter
          << ": needs a fraction of the frame from 0 to " << FrameTiming::kMostJitter << "\n";
      parsed.exitCode = 2;
      return parsed;
    }
    o.timing.jitter = *fraction;
  }
  o.window.screenshot = screenshot;
  // A given --frames must be positive, so 0 here means it was not given. A screenshot shows the
  // last frame and so needs a run that ends: --screenshot alone draws 60 frames, while
  // --screenshot with --frames 5 still draws 5.
  if (!screenshot.empty() && o.window.frames == 0) {
    o.window.frames = 60;
  }

  o.launch.dataRoot = dataRoot;
  o.launch.seed = seed;
  // The same seed goes to the game and to the script's frame timing; Runner alters its copy so the
  // two do not draw the same numbers.
  o.timing.seed = seed;
  o.saveDirGiven = !dataDir.empty();
  // Without --data-dir the platform's own default for the save folder stays in place, and
  // saveDirGiven tells later code which case it has.
  if (o.saveDirGiven) {
    o.launch.platform.saveDir = dataDir;
  }
  o.launch.platform.hostMode = hostMode;
  o.launch.platform.platformName = platformName;
  // A cap of 0 stands for "off". For the other texts, such as "120", the conversion cannot throw,
  // since the option accepted only known values.
  o.launch.window.frameCap = frameCap == "off" ? 0 : std::stoi(frameCap);
  o.launch.window.pauseOnFocusLoss = !keepRunningUnfocused;
  o.launch.window.hudScale = hudScale;
  // The window flags given win over the settings screen's choices for this run.
  WindowOverrides& fixed = o.launch.windowOverrides;
  // The count records that a flag was given even when its value equals the default: --frame-cap 60
  // still marks the cap as fixed, while leaving it out does not.
  fixed.frameCap = frameCapOption->count() > 0;
  fixed.pauseOnFocusLoss = unfocusedFlag->count() > 0;
  fixed.hudScale = hudScaleOption->count() > 0;
  fixed.mode = windowedFlag->count() > 0 || fullscreenFlag->count() > 0;
  fixed.size = resolutionOption->count() > 0;
  // This copy must follow the assignments of frame cap, focus pause and interface scale above, or
  // the overrides would carry the old values. Mode, width and height are then replaced from the
  // window options, where the parser and the resolution check left them.
  fixed.values = o.launch.window;
  fixed.values.mode = o.window.fullscreen ? WindowMode::Borderless : WindowMode::Windowed;
  fixed.values.width = o.window.width;
  fixed.values.height = o.window.height;
  return parsed;
}

}  // namespace rl
