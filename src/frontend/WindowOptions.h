#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rl {

/// How the game's window opens, as the command line asks.
struct WindowOptions {
  std::string title = "Ridgeline Ops";
  /// Client size in pixels of a windowed start (the desktop's size when full screen).
  int width = 1280;
  int height = 720;
  /// Desktop full screen instead of a window.
  bool fullscreen = false;
  /// Never shown (benchmarks that draw off screen).
  bool hidden = false;
  /// Frames to draw before the window closes by itself; 0 runs until the player quits.
  int frames = 0;
  /// When set, the last of `frames` is written here as a PNG picture.
  std::filesystem::path screenshot;
  /// A debug aid: before drawing this frame the OpenGL context counts as lost, as after a
  /// driver reset, so the way back can be seen working (0: never).
  int loseContextAtFrame = 0;
};

/// A window size written "WIDTHxHEIGHT" ("1280x720"), both at least 1.
struct Resolution {
  int width = 0;
  int height = 0;
};

/// Reads "1280x720"; on anything else gives nothing and says why in `why`.
std::optional<Resolution> parseResolution(std::string_view text, std::string& why);

}  // namespace rl
