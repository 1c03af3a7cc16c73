/*
 * Writes log lines at or above a minimum level to stderr, and lets a LogCapture collect them while
 * it exists. Captures nest: each remembers the one it replaced and restores it when destroyed, so
 * they must end in the reverse order of their creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace rl {
namespace {

LogLevel gMinLevel = LogLevel::Info;
LogCapture* gCapture = nullptr;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  // A line below the minimum is dropped here, so a capture does not see it either.
  if (level < gMinLevel) {
    return;
  }
  bool print = true;
  // Only the innermost capture gets the line, and its echo flag alone decides whether it is also
  // printed.
  if (gCapture != nullptr) {
    gCapture->lines_.push_back({level, std::string(text)});
    print = gCapture->echo_;
  }
  if (print) {
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

void Log::setMinLevel(LogLevel level) {
  gMinLevel = level;
}
LogLevel Log::minLevel() {
  return gMinLevel;
}

LogCapture::LogCapture(bool echo) : echo_(echo), outer_(gCapture) {
  gCapture = this;
}
LogCapture::~LogCapture() {
  gCapture = outer_;
}

bool LogCapture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (const LogLine& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) {
      ++n;
    }
  }
  return n;
}

int LogCapture::countAtLeast(LogLevel level) const {
  int n = 0;
  for (const LogLine& line : lines_) {
    if (line.level >= level) {
      ++n;
    }
  }
  return n;
}

}  // namespace rl
