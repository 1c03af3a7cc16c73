// Playtest commands for the preference store: `set pref KEY int|float|string VALUE`, the
// probe `pref KEY` (print pref KEY / expect pref KEY VALUE), and `kill`, which ends the
// game as a crash or a pulled plug would, so a script that a restart follows shows that
// what the player did had reached the save file by then.

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/prefs/Prefs.h"

namespace rl {
namespace {

constexpr const char* kSetUsage = "pref KEY int|float|string VALUE";

Prefs* prefsOf(Runner& r) {
  Prefs* prefs = r.engine().service<Prefs>();
  if (prefs == nullptr) {
    r.fail("no preference store is installed");
  }
  return prefs;
}

/// `set pref KEY TYPE VALUE`, given KEY TYPE VALUE.
bool setPref(Runner& r, const std::vector<std::string>& a) {
  Prefs* prefs = prefsOf(r);
  if (prefs == nullptr) {
    return false;
  }
  const std::string& key = a[0];
  const std::string& type = a[1];
  const std::string& value = a[2];
  if (type == "int") {
    int v = 0;
    if (!parseExact(value, v)) {
      return r.fail("set pref " + key + ": \"" + value + "\" is not a whole number");
    }
    prefs->setInt(key, v);
  } else if (type == "float") {
    float v = 0;
    if (!parseExact(value, v) || !std::isfinite(v)) {
      return r.fail("set pref " + key + ": \"" + value + "\" is not a number");
    }
    prefs->setFloat(key, v);
  } else if (type == "string") {
    prefs->setString(key, value);
  } else {
    return r.fail(std::string("usage: set ") + kSetUsage);
  }
  return true;
}

/// The stored value as text; "(missing)" for a key never written.
std::optional<std::string> readPref(Runner& r, const std::vector<std::string>& a) {
  Prefs* prefs = prefsOf(r);
  if (prefs == nullptr) {
    return std::nullopt;
  }
  const PrefValue* value = prefs->find(a[0]);
  if (value == nullptr) {
    return "(missing)";
  }
  if (const int* i = std::get_if<int>(value)) {
    return std::to_string(*i);
  }
  if (const float* f = std::get_if<float>(value)) {
    return fmt::format("{}", *f);
  }
  return std::get<std::string>(*value);
}

/// `kill`: the process ends at once with success. Nothing is closed, no destructor runs
/// and the save file is not shut, so only what each write already handed to the file is
/// there at the next start.
bool killGame(Runner& r, const std::vector<std::string>&) {
  Log::info("{}:{}: the game is killed", r.label(), r.lineNumber());
  r.out().flush();
  std::_Exit(0);
}

}  // namespace

void appendPrefsCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  commands.push_back({"kill", 0, 0, "kill (ends the game at once, as a crash would)", killGame});
  probes.push_back({"pref", 1, "pref KEY", readPref});
}

void appendPrefsSetters(std::vector<RunnerSetter>& setters) {
  setters.push_back({"pref", 3, 3, kSetUsage, setPref});
}

}  // namespace rl
