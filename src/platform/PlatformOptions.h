#pragma once

#include <filesystem>
#include <string>

namespace rl {

/// Settings of the engine services that come from the command line.
struct PlatformOptions {
  /// Folder of the player's save; empty: $XDG_DATA_HOME/ridgeline-ops (or ~/.local/share/…).
  std::filesystem::path saveDir;
  /// Keep the save in memory only (tests).
  bool memorySave = false;
  /// How the desktop host answers rewarded videos and purchases: "auto-success",
  /// "auto-fail" or "ask" (the playtest script's `host` command answers).
  std::string hostMode = "ask";
  /// Language override ("" follows the system locale).
  std::string language;
  /// The platform the game behaves as: "desktop" or "android".
  std::string platformName = "desktop";
};

}  // namespace rl
