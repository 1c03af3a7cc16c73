// The playtest script language: one table of commands and one of probes for print/expect.

#include <cmath>
#include <ostream>

#include "app/MissionStart.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodBinding.h"
#include "platform/core/ParseText.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

/// "/Path" and "Component.member" of a field or call.
struct Target {
  SceneObject* object = nullptr;
  Component* component = nullptr;
  std::string member;
};

// Each way to fail has already been reported through the runner when this returns nothing, so
// callers only pass the failure on and must not report it again.
std::optional<Target> findTarget(Runner& r, const std::string& path, const std::string& dotted) {
  SceneObject* object = r.engine().find(path);
  if (object == nullptr) {
    r.fail("no object at \"" + path + "\"");
    return std::nullopt;
  }
  const size_t dot = dotted.find('.');
  // Both sides of the first dot must hold text: "Gun.ammo" gives the type "Gun" and the member
  // "ammo", while "Gun", ".ammo" and "Gun." are refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == dotted.size()) {
    r.fail("expected Component.name, got \"" + dotted + "\"");
    return std::nullopt;
  }
  const std::string typeName = dotted.substr(0, dot);
  Component* component = object->component(typeName);
  if (component == nullptr) {
    r.fail(path + " has no " + typeName);
    return std::nullopt;
  }
  return Target{object, component, dotted.substr(dot + 1)};
}

std::string printedJson(const Json& j) {
  // Strings lose their JSON quotes, so a script can compare them with a bare word; other values
  // keep their JSON form, such as [1,2].
  return j.is_string() ? j.get<std::string>() : j.dump();
}

std::optional<std::string> readField(Runner& r, const std::vector<std::string>& a) {
  auto t = findTarget(r, a[0], a[1]);
  if (!t) {
    return std::nullopt;
  }
  // The field is not read directly: the component's fields are written out as JSON and the one
  // asked for is picked by name. A member that the type does not write is therefore reported as no
  // field.
  JsonFieldWriter writer;
  t->component->type().writeFields(*t->component, writer);
  auto it = writer.out.find(t->member);
  if (it == writer.out.end()) {
    r.fail(t->component->type().name + " has no field \"" + t->member + "\"");
    return std::nullopt;
  }
  return printedJson(*it);
}

// Print and expect share the lookup and the reading of the probe; a[0] is the probe's kind, which
// the commands' minimum argument counts guarantee. The value expected and an optional tolerance
// follow the probe's own arguments.
bool runPrintOrExpect(Runner& r, const std::vector<std::string>& a, bool expect) {
  for (const RunnerProbe& p : runnerProbes()) {
    if (p.kind != a[0]) {
      continue;
    }
    // For "expect field /Gun Gun.ammo 5" the probe takes 2 arguments, so 3 are wanted and 3 are
    // given. Adding "within 1" makes 5, which is wanted + 2.
    const int wanted = p.args + (expect ? 1 : 0);
    const int given = static_cast<int>(a.size()) - 1;
    // `expect … VALUE within TOLERANCE`: a number that may come out a frame's worth
    // different at another frame rate.
    const bool within = expect && given == wanted + 2 && a[a.size() - 2] == "within";
    if (given != wanted && !within) {
      return r.fail(std::string("usage: ") + (expect ? "expect " : "print ") + p.usage +
                    (expect ? " VALUE [within TOLERANCE]" : ""));
    }
    // Counted from the end: with a tolerance the last three words are VALUE, "within" and
    // TOLERANCE. For print this is just the last word and goes unused.
    const std::string& expected = within ? a[a.size() - 3] : a.back();
    double wantedNumber = 0;
    double tolerance = 0;
    // Both numbers are checked before the probe is read, so a malformed line ends with exit code 2
    // and is not taken for a failed expectation.
    if (within) {
      if (!parseExact(a.back(), tolerance) || !std::isfinite(tolerance) || tolerance < 0) {
        return r.fail("within needs a tolerance >= 0, got \"" + a.back() + "\"");
      }
      if (!parseExact(expected, wantedNumber) || !std::isfinite(wantedNumber)) {
        return r.fail("within compares numbers, got \"" + expected + "\"");
      }
    }
    const std::vector<std::string> args(a.begin() + 1, a.begin() + 1 + p.args);
    const std::optional<std::string> value = p.read(r, args);
    // The probe has already reported why it has no value.
    if (!value) {
      return false;
    }
    std::string what = p.kind;
    for (const auto& s : args) {
      what += " " + s;
    }
    if (!expect) {
      r.out() << what << " = " << *value << std::endl;
      return true;
    }
    if (within) {
      double actual = 0;
      // Written as "not within" so that a NaN value fails, since every comparison with NaN is
      // false. A value that is no number is a failed expectation with exit code 1, not a malformed
      // line.
      if (!parseExact(*value, actual) || !(std::abs(actual - wantedNumber) <= tolerance)) {
        return r.expectFailed(what, expected + " within " + a.back(), *value);
      }
      return true;
    }
    if (!Runner::valuesMatch(*value, expected)) {
      return r.expectFailed(what, expected, *value);
    }
    return true;
  }
  return r.fail("nothing to " + std::string(expect ? "expect" : "print") + " called \"" + a[0] +
                "\"");
}

bool runSet(Runner& r, const std::vector<std::string>& a) {
  // The kinds passed over are gathered during the search. When nothing matches, that is the full
  // list, and the error can show what may be set.
  std::string kinds;
  for (const RunnerSetter& s : runnerSetters()) {
    if (s.kind != a[0]) {
      kinds += (kinds.empty() ? "" : ", ") + s.kind;
      continue;
    }
    const int n = static_cast<int>(a.size()) - 1;
    if (n < s.minArgs || (s.maxArgs >= 0 && n > s.maxArgs)) {
      return r.fail("usage: set " + s.usage);
    }
    return s.write(r, std::vector<std::string>(a.begin() + 1, a.end()));
  }
  return r.fail("nothing to set called \"" + a[0] + "\" (can set: " + kinds + ")");
}

}  // namespace

void appendCoreCommands(std::vector<RunnerCommand>& out, std::vector<RunnerProbe>& probesOut) {
  std::vector<RunnerCommand> commands = {
      {"load", 1, 1, "load SCENE (build number or name)",
       [](Runner& r, const std::vector<std::string>& a) {
         int index = 0;
         bool ok = false;
         std::vector<LogLine> lines;
         {
           // The scene's own complaint goes into the one line that names the script line.
           LogCapture capture;
           // A text that reads as a whole number is taken as a build number, anything else as a
           // scene name.
           ok = parseExact(a[0], index) ? r.engine().scenes().loadScene(index)
                                        : r.engine().scenes().loadScene(a[0]);
           lines = capture.lines();
         }
         if (ok) {
           // On success the captured lines are written to the log again so that they are not lost.
           // This happens after the inner block, when the capture has ended.
           for (const LogLine& line : lines) {
             Log::write(line.level, line.text);
           }
           return true;
         }
         std::string why;
         for (const LogLine& line : lines) {
           // Only warnings and worse join the error. The first follows ": " and later ones "; ",
           // as in "scene 7 did not load: first; second".
           if (line.level >= LogLevel::Warning) {
             why += (why.empty() ? ": " : "; ") + line.text;
           }
         }
         return r.fail("scene " + a[0] + " did not load" + why);
       }},
      {"play", 1, 1, "play MISSION (from the menu, through its loader; frames finish the load)",
       [](Runner& r, const std::vector<std::string>& a) {
         int mission = 0;
         // Number 0 is the menu scene itself, so missions count from 1.
         if (!parseExact(a[0], mission) || mission < 1) {
           return r.fail("play needs a mission number from 1, got \"" + a[0] + "\"");
         }
         std::vector<LogLine> lines;
         bool started = false;
         {
           LogCapture capture;
           // Success here means only that the load has begun. The script must run frames before it
           // looks at the mission, and a load that fails during those frames is not reported by
           // this command.
           started = startMissionFromMenu(r.engine(), mission) != nullptr;
           lines = capture.lines();
         }
         std::string why;
         for (const LogLine& line : lines) {
           if (started) {
             Log::write(line.level, line.text);
           } else if (line.level >= LogLevel::Warning) {
             why += (why.empty() ? ": " : "; ") + line.text;
           }
         }
         // The || calls fail only when the mission did not start, and its false then becomes the
         // command's result.
         return started || r.fail("mission " + a[0] + " did not start" + why);
       }},
      {"frames", 1, 1, "frames N",
       [](Runner& r, const std::vector<std::string>& a) {
         int n = 0;
         if (!parseExact(a[0], n) || n < 0) {
           return r.fail("frames needs a whole number >= 0");
         }
         r.runFrames(n);
         return true;
       }},
      {"wait", 1, 1, "wait SECONDS (on the game's clock, at any frame rate)",
       [](Runner& r, const std::vector<std::string>& a) {
         double s = 0;
         if (!Runner::parseSeconds(a[0], s)) {
           return r.fail(
               fmt::format("wait needs a number of seconds from 0 to {}", Runner::kMaxWaitSeconds));
         }
         r.runSeconds(s);
         return true;
       }},
      {"call", 2, 3, "call /Path Component.Method [ARG] (SceneObject.SetActive switches it)",
       [](Runner& r, const std::vector<std::string>& a) {
         // The object itself, as a scene binding names it.
         const std::string itself =
             std::string(MethodBinding::kObjectItself) + "." + MethodBinding::kSetActive;
         // Handled before findTarget, which would look for a component with this name on the
         // object, whereas the call is meant for the object itself.
         if (a[1] == itself) {
           SceneObject* object = r.engine().find(a[0]);
           // The table allows two or three arguments because a method's own argument is optional;
           // this form cannot do without its true or false, so it checks the count itself.
           if (object == nullptr || a.size() != 3) {
             return r.fail(object == nullptr ? "no object at \"" + a[0] + "\""
                                             : "call " + itself + " takes true or false");
           }
           MethodBinding binding{
               object, MethodBinding::kObjectItself, MethodBinding::kSetActive, {parseValue(a[2])}};
           return binding.invoke() || r.fail("call " + a[1] + " failed");
         }
         auto t = findTarget(r, a[0], a[1]);
         if (!t) {
           return false;
         }
         // Looked up before the call so that an unknown name gets a message of its own, apart from
         // a method that exists but could not be called.
         if (t->component->type().method(t->member) == nullptr) {
           return r.fail(t->component->type().name + " has no operation \"" + t->member + "\"");
         }
         std::vector<Value> args;
         // Without a third word the method is called with an empty argument list.
         if (a.size() == 3) {
           args.push_back(parseValue(a[2]));
         }
         if (!t->component->call(t->member, args)) {
           return r.fail("call " + a[1] + " failed");
         }
         return true;
       }},
      {"print", 1, -1, "print KIND ARGS…",
       [](Runner& r, const std::vector<std::string>& a) { return runPrintOrExpect(r, a, false); }},
      {"expect", 2, -1, "expect KIND ARGS… VALUE [within TOLERANCE]",
       [](Runner& r, const std::vector<std::string>& a) { return runPrintOrExpect(r, a, true); }},
      {"set", 1, -1, "set KIND ARGS… (set pref …, set state …)", runSet},
  };
  // A probe's number is its exact argument count, not a minimum; runPrintOrExpect uses it to tell
  // the arguments from the expected value.
  std::vector<RunnerProbe> probes = {
      {"field", 2, "field /Path Component.field", readField},
      {"scene", 0, "scene",
       [](Runner& r, const std::vector<std::string>&) -> std::optional<std::string> {
         return r.engine().scenes().activeScene().name;
       }},
      {"timescale", 0, "timescale",
       [](Runner& r, const std::vector<std::string>&) -> std::optional<std::string> {
         return fmt::format("{}", r.engine().time().timeScale);
       }},
      {"quit", 0, "quit (whether the game has asked to end)",
       [](Runner& r, const std::vector<std::string>&) -> std::optional<std::string> {
         return r.engine().quitRequested() ? "true" : "false";
       }},
  };
  // Entries are appended, so whatever other areas have already put in the shared lists stays.
  out.insert(out.end(), commands.begin(), commands.end());
  probesOut.insert(probesOut.end(), probes.begin(), probes.end());
}

namespace {

struct Tables {
  std::vector<RunnerCommand> commands;
  std::vector<RunnerProbe> probes;
  std::vector<RunnerSetter> setters;
};

const Tables& tables() {
  // A static local is built on the first call and only once, even with several threads. The
  // entries stay put afterwards, so the references handed out below remain valid while scripts
  // run.
  static const Tables t = [] {
    Tables made;
    // Order matters if two areas use the same name: the searches run from the front and stop at
    // the first match, so the earlier entry wins. A new area must be added here to be reachable
    // from a script.
    appendCoreCommands(made.commands, made.probes);
    appendUiCommands(made.commands, made.probes);
    appendInputCommands(made.commands, made.probes);
    appendPrefsCommands(made.commands, made.probes);
    appendStateCommands(made.commands, made.probes);
    appendWorldCommands(made.commands, made.probes);
    appendSettingsCommands(made.commands, made.probes);
    appendPrefsSetters(made.setters);
    appendStateSetters(made.setters);
    appendWorldSetters(made.setters);
    return made;
  }();
  return t;
}

}  // namespace

// Safe to call while a command runs, as print and expect do for the probes: building the tables
// only stores the functions and runs none of them.
const std::vector<RunnerCommand>& runnerCommands() {
  return tables().commands;
}
const std::vector<RunnerProbe>& runnerProbes() {
  return tables().probes;
}
const std::vector<RunnerSetter>& runnerSetters() {
  return tables().setters;
}

}  // namespace rl
