/*
 * Reads a playtest script line by line, splits each line into words and hands them to the matching
 * entry of the command table. Commands call back into the runner to advance frames, print, or
 * report a failure, which stores the exit code and returns false to stop the script. All frames go
 * through stepFrame, so the jitter and the observer apply to counted and timed waits alike. The
 * label and line number are shared state that the messages rely on.
 */
#include "app/Runner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"

namespace rl {

namespace {

/// Keeps the jitter's draws apart from the game's own random source of the same seed.
constexpr uint64_t kJitterStream = 0x6a09e667f3bcc909ULL;

}  // namespace

std::optional<double> FrameTiming::parseFrameTime(std::string_view text) {
  double seconds = 0;
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    if (!parseExact(text, seconds)) {
      return std::nullopt;
    }
  } else {
    double over = 0;
    double under = 0;
    if (!parseExact(text.substr(0, slash), over) || !parseExact(text.substr(slash + 1), under) ||
        !std::isfinite(over) || !std::isfinite(under) || under == 0) {
      return std::nullopt;
    }
    // For "1/144" this gives about 0.00694 s. Two finite numbers can still overflow when divided,
    // so the result is tested again below.
    seconds = over / under;
  }
  if (!std::isfinite(seconds) || seconds < kShortestFrame || seconds > kLongestFrame) {
    return std::nullopt;
  }
  return seconds;
}

std::optional<double> FrameTiming::parseJitter(std::string_view text) {
  double fraction = 0;
  if (!parseExact(text, fraction) || !std::isfinite(fraction) || fraction < 0 ||
      fraction > kMostJitter) {
    return std::nullopt;
  }
  return fraction;
}

Runner::Runner(Engine& engine, std::ostream& out, const FrameTiming& timing)
    : engine_(engine), out_(out), timing_(timing), jitterSource_(timing.seed ^ kJitterStream) {
  // The command line checks its values; one made in code is brought within the limits, so
  // no frame is ever empty and every wait ends.
  if (!std::isfinite(timing_.frameTime)) {
    timing_.frameTime = FrameTiming{}.frameTime;
  }
  timing_.frameTime =
      std::clamp(timing_.frameTime, FrameTiming::kShortestFrame, FrameTiming::kLongestFrame);
  timing_.jitter = std::isfinite(timing_.jitter)
                       ? std::clamp(timing_.jitter, 0.0, FrameTiming::kMostJitter)
                       : 0.0;
}

int Runner::runScript(std::istream& script, const std::string& label) {
  label_ = label;
  std::string line;
  lineNumber_ = 0;
  exitCode_ = 0;
  while (std::getline(script, line)) {
    ++lineNumber_;
    if (!runLine(line)) {
      // A command that returned false without reporting anything left the code at 0; the run must
      // still not count as passed, so it ends with 2.
      return exitCode_ != 0 ? exitCode_ : 2;
    }
  }
  return 0;
}

bool Runner::runLine(const std::string& rawLine) {
  std::string line = rawLine;
  // std::getline leaves the carriage return of a CRLF line, which would otherwise stick to the
  // last word.
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  bool ok = true;
  std::vector<std::string> words = tokenize(line, ok);
  if (!ok) {
    return fail("unclosed quote");
  }
  if (words.empty()) {
    return true;
  }
  // Copied, not referenced, because the erase below removes the first word and leaves only the
  // arguments.
  const std::string name = words.front();
  words.erase(words.begin());
  for (const RunnerCommand& c : runnerCommands()) {
    if (c.name != name) {
      continue;
    }
    const int n = static_cast<int>(words.size());
    if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs)) {
      return fail("usage: " + c.usage);
    }
    return c.run(*this, words);
  }
  return fail("unknown command \"" + name + "\"");
}

// Returning false lets a command end with "return fail(...)"; expectFailed works the same way.
bool Runner::fail(const std::string& message) {
  Log::error("{}:{}: {}", label_, lineNumber_, message);
  exitCode_ = 2;
  return false;
}

bool Runner::expectFailed(const std::string& what, const std::string& expected,
                          const std::string& actual) {
  out_ << label_ << ":" << lineNumber_ << ": expect " << what << " failed: expected \"" << expected
       << "\", got \"" << actual << "\"" << std::endl;
  exitCode_ = 1;
  return false;
}

float Runner::nextFrameLength() {
  // Without jitter no number is drawn. With jitter 0.2 and a draw of 0.75, spread is 0.2 * (1.5 -
  // 1) = 0.1, so the frame lasts 1.1 times the set length.
  if (timing_.jitter <= 0) {
    return static_cast<float>(timing_.frameTime);
  }
  const double spread = timing_.jitter * (2.0 * jitterSource_.value() - 1.0);
  return static_cast<float>(timing_.frameTime * (1.0 + spread));
}

float Runner::stepFrame() {
  const float length = nextFrameLength();
  engine_.frame(length);
  if (frameObserver_) {
    frameObserver_();
  }
  return length;
}

void Runner::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    stepFrame();
  }
}

void Runner::runSeconds(double seconds) {
  // A wait that lands on a frame boundary ends there, not a frame later for the rounding
  // of the lengths added up.
  constexpr double kSlack = 1e-6;
  double passed = 0;
  // A wait of 0 runs no frame. The lengths actually run are added up, so jittered frames count for
  // what they lasted.
  while (passed < seconds - kSlack) {
    passed += stepFrame();
  }
}

bool Runner::parseSeconds(const std::string& text, double& out) {
  return parseExact(text, out) && std::isfinite(out) && out >= 0 && out <= kMaxWaitSeconds;
}

// Quotes may open inside a word, so a"b c"d becomes the single word ab cd. inWord is kept apart
// from the word's text so that "" yields an empty argument. A # starts a comment only between
// words: a#b stays whole.
std::vector<std::string> Runner::tokenize(const std::string& line, bool& ok) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  ok = true;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      // A backslash escapes only a quote or another backslash, and only within quotes; elsewhere
      // it is an ordinary character.
      if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
      continue;
    }
    if (ch == '#' && !inWord) {
      break;
    }
    if (ch == ' ' || ch == '\t') {
      if (inWord) {
        words.push_back(std::move(word));
      }
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // built.
      word.clear();
      inWord = false;
    } else if (ch == '"') {
      quoted = true;
      inWord = true;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (quoted) {
    ok = false;
  }
  if (inWord) {
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

std::optional<double> asNumber(const std::string& s) {
  if (s.empty()) {
    return std::nullopt;
  }
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text must be used up: "1.5" is a number, "1.5x" is not and is compared as text.
  if (ec != std::errc() || p != s.data() + s.size()) {
    return std::nullopt;
  }
  return d;
}

bool jsonMatch(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The tolerance grows with the expected value: 0.0001 up to a size of 1, and 0.2 for an
    // expected 2000.
    return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(y));
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) {
      return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
      if (!jsonMatch(a[i], b[i])) {
        return false;
      }
    }
    return true;
  }
  // Anything else must be equal exactly, including numbers held inside objects.
  return a == b;
}

}  // namespace

// Equal text is accepted first, which also lets "inf" or "nan" match itself; the numeric test
// would refuse both, as their difference is NaN. A list that does not parse counts as a mismatch,
// not a malformed command.
bool Runner::valuesMatch(const std::string& actual, const std::string& expected) {
  if (actual == expected) {
    return true;
  }
  const auto a = asNumber(actual), e = asNumber(expected);
  if (a && e) {
    return std::abs(*a - *e) <= 1e-4 * std::max(1.0, std::abs(*e));
  }
  if (!actual.empty() && actual.front() == '[' && !expected.empty() && expected.front() == '[') {
    try {
      return jsonMatch(nlohmann::json::parse(actual), nlohmann::json::parse(expected));
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
  return false;
}

}  // namespace rl
