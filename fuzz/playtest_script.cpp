// Playtest scripts: the input is one script as tests/playtests/*.txt holds it, run by the
// headless runner on the shipped data as `ridgeline --headless --script FILE` runs it.
//
// A script may rightly ask for hours of play; a fuzzing run cannot wait that long, so the
// harness lets one input play at most kFrameBudget frames in all: a `frames` or `wait`
// line that would go past it asks for what is left instead. Only lines the runner would
// run as asked are shortened; anything it must refuse reaches it untouched.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "FuzzWorld.h"
#include "app/Runner.h"
#include "platform/core/ParseText.h"
#include "platform/core/SceneManager.h"

namespace {

constexpr int kFrameBudget = 600;

/// Frames the line asks for, when it is a `frames` or `wait` line the runner takes as it is.
std::optional<double> framesAskedFor(const std::vector<std::string>& words) {
  if (words.size() != 2) {
    return std::nullopt;
  }
  if (words[0] == "frames") {
    int n = 0;
    if (rl::parseExact(words[1], n) && n >= 0) {
      return n;
    }
  } else if (words[0] == "wait") {
    double seconds = 0;
    if (rl::parseExact(words[1], seconds) && seconds >= 0 &&
        seconds / rl::FrameTiming{}.frameTime < INT_MAX) {
      return std::ceil(seconds / rl::FrameTiming{}.frameTime);
    }
  }
  return std::nullopt;
}

/// The script with every `frames` and `wait` line held to what is left of the budget.
std::string withinBudget(std::string_view script) {
  std::string out;
  double left = kFrameBudget;
  while (!script.empty()) {
    const size_t end = script.find('\n');
    std::string line(script.substr(0, end));
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    // Read as the runner reads it: a carriage return at the end is not part of the line.
    std::string asRead = line;
    if (!asRead.empty() && asRead.back() == '\r') {
      asRead.pop_back();
    }
    bool ok = true;
    const std::vector<std::string> words = rl::Runner::tokenize(asRead, ok);
    if (const std::optional<double> asked = ok ? framesAskedFor(words) : std::nullopt) {
      if (*asked > left) {
        line = "frames " + std::to_string(static_cast<int>(left));
      }
      left -= std::min(*asked, left);
    }
    out += line;
    out += '\n';
  }
  return out;
}

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script = withinBudget(rl::fuzz::textOf(data, size));
  rl::fuzz::QuietLog quiet;
  rl::fuzz::GameWorld world;
  if (!world.engine.scenes().readIndex()) {
    return 0;
  }
  NullBuffer discard;
  std::ostream out(&discard);
  std::istringstream in(script);
  rl::Runner runner(world.engine, out);
  runner.runScript(in, "fuzzed.txt");
  return 0;
}
