#pragma once

// What the fuzz harnesses share: the input as text, a scratch folder for inputs the game
// only reads from files, and a game world set up as the executable sets it up.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/Bootstrap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl::fuzz {

inline std::string_view textOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process under the system's temporary folder, made on first use and
/// removed when the process ends, so a fuzzing run leaves nothing behind.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("ridgeline-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchFolder(), ec);
    });
    return made;
  }();
  return folder;
}

/// Writes `bytes` as the whole of `file`.
inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The game as the executable starts it: every service and component type, the shipped
/// data, English texts and the simulated host that waits for answers. The save is kept in
/// memory, so fuzzing never touches the player's own save; the navigation cache lives in
/// `saveDir`/navcache when a folder is given and nowhere otherwise.
struct GameWorld {
  explicit GameWorld(const std::filesystem::path& saveDir = {}) {
    LaunchOptions options;
    options.platform.memorySave = true;
    options.platform.saveDir = saveDir;
    options.platform.language = "en";
    options.platform.hostMode = "ask";
    bootstrap(engine, options);
  }

  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 1}};
};

/// While alive, log lines are collected and dropped instead of printed: a fuzzing run makes
/// millions of them, and printing would be most of its time.
class QuietLog {
 public:
  QuietLog() = default;

 private:
  LogCapture capture_;
};

}  // namespace rl::fuzz
