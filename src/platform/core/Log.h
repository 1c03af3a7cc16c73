#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

enum class LogLevel { Debug, Info, Warning, Error };

/// The engine's log. Lines go to stderr as "[level] text" unless a capture is active;
/// tests capture them to check the exact diagnostic a fault produced.
class Log {
 public:
  static void write(LogLevel level, std::string_view text);

  /// Lines below this level are dropped (default Info).
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();

  template <class... A>
  static void debug(fmt::format_string<A...> f, A&&... args) {
    if (minLevel() <= LogLevel::Debug) {
      write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
    }
  }
  template <class... A>
  static void info(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  static void warning(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  static void error(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
  }
};

struct LogLine {
  LogLevel level;
  std::string text;
};

/// While alive, every log line is recorded here (and not printed unless `echo` is set).
/// Captures nest; the innermost one receives the lines.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some captured line contains `fragment`.
  bool contains(std::string_view fragment) const;
  /// Number of captured lines that contain `fragment`.
  int count(std::string_view fragment) const;
  /// Number of lines at `level` or above.
  int countAtLeast(LogLevel level) const;
  void clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  bool echo_;
  LogCapture* outer_;
};

}  // namespace rl
