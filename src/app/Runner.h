#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"

namespace rl {

class Engine;
class Runner;

/// One script command: `NAME ARGS…`.
struct RunnerCommand {
  std::string name;
  int minArgs;
  int maxArgs;  // -1: any
  std::string usage;
  /// Returns false after calling runner.fail(...) or runner.expectFailed(...).
  std::function<bool(Runner&, const std::vector<std::string>&)> run;
};

/// Something a script can look at: `print KIND ARGS…` prints it, `expect KIND ARGS… VALUE`
/// compares it.
struct RunnerProbe {
  std::string kind;
  int args;
  std::string usage;
  /// The current value as text, or nothing after runner.fail(...).
  std::function<std::optional<std::string>(Runner&, const std::vector<std::string>&)> read;
};

/// Something a script can change: `set KIND ARGS…` ("set pref KEY int 3", "set state Health 40").
struct RunnerSetter {
  std::string kind;
  int minArgs;
  int maxArgs;  // -1: any
  /// Without the leading "set ".
  std::string usage;
  /// Returns false after calling runner.fail(...).
  std::function<bool(Runner&, const std::vector<std::string>&)> write;
};

/// How long the runner's frames last: a fixed length, each frame varied by up to ± `jitter`
/// of it when jitter is asked for. The variation comes from a generator of its own seeded
/// from the run's seed, so a run repeats frame for frame and the game's random source
/// draws the same numbers with jitter or without.
struct FrameTiming {
  /// Seconds of real time per frame.
  double frameTime = 1.0 / 60.0;
  /// Fraction of frameTime a frame may be longer or shorter by.
  double jitter = 0;
  uint64_t seed = 1;

  static constexpr double kShortestFrame = 0.001;
  static constexpr double kLongestFrame = 1;
  /// Below 1, so no frame is ever of zero length.
  static constexpr double kMostJitter = 0.9;

  /// A frame length as "0.05" or "1/144": finite, from kShortestFrame to kLongestFrame.
  static std::optional<double> parseFrameTime(std::string_view text);
  /// A jitter fraction from 0 (none) to kMostJitter.
  static std::optional<double> parseJitter(std::string_view text);
};

/// Runs playtest scripts against a headless engine. One command per line, `#` starts a
/// comment, arguments split at spaces unless "quoted". Each print writes one line to the
/// output; a failed expect reports its line number and the run ends with exit code 1; a
/// malformed line ends it with exit code 2.
class Runner {
 public:
  Runner(Engine& engine, std::ostream& out, const FrameTiming& timing = {});

  /// Exit code: 0 all passed, 1 an expect failed, 2 a bad command.
  int runScript(std::istream& script, const std::string& label);
  /// Runs one line (without its number); false when the run must stop.
  bool runLine(const std::string& line);

  Engine& engine() { return engine_; }
  std::ostream& out() { return out_; }
  int lineNumber() const { return lineNumber_; }
  const std::string& label() const { return label_; }

  /// Reports a malformed command (exit code 2).
  bool fail(const std::string& message);
  /// Reports an expectation that did not hold (exit code 1).
  bool expectFailed(const std::string& what, const std::string& expected,
                    const std::string& actual);

  /// Runs `count` frames of the runner's frame length.
  void runFrames(int count);
  /// Runs frames until `seconds` have passed on the game's clock: the frames' own lengths
  /// add up, whatever they are, so a wait lasts as long at any frame rate (to within the
  /// last frame). Real time, so a wait ends while the game is paused too.
  void runSeconds(double seconds);
  /// Called after every frame the runner runs (a world hash, a recording).
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  const FrameTiming& timing() const { return timing_; }

  /// Reads the length of a wait or a hold: a finite number of seconds from 0 to
  /// kMaxWaitSeconds. "inf", "nan" and the like read as numbers but no wait can last them.
  static bool parseSeconds(const std::string& text, double& out);

  static std::vector<std::string> tokenize(const std::string& line, bool& ok);
  /// Numbers compare with a small tolerance, lists element by element, text exactly.
  static bool valuesMatch(const std::string& actual, const std::string& expected);

  /// The longest wait a script may ask for: an hour of play.
  static constexpr double kMaxWaitSeconds = 3600;

 private:
  Engine& engine_;
  std::ostream& out_;
  std::string label_;
  int lineNumber_ = 0;
  int exitCode_ = 0;
  FrameTiming timing_;
  Random jitterSource_;
  std::function<void()> frameObserver_;

  float nextFrameLength();
  /// Runs one frame and tells the observer; returns its length.
  float stepFrame();
};

/// The command and probe tables, gathered once from the lists below.
const std::vector<RunnerCommand>& runnerCommands();
const std::vector<RunnerProbe>& runnerProbes();
const std::vector<RunnerSetter>& runnerSetters();

// Each area of the game adds its commands and probes in a file of its own.
void appendCoreCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendUiCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendInputCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendPrefsCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendStateCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendWorldCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
void appendSettingsCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes);
// …and what `set` can change, one kind per area.
void appendPrefsSetters(std::vector<RunnerSetter>& setters);
void appendStateSetters(std::vector<RunnerSetter>& setters);
void appendWorldSetters(std::vector<RunnerSetter>& setters);

}  // namespace rl
