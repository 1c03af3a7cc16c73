// Playtest commands for the controls, the back key and the host platform's answers.

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/input/InputNames.h"

namespace rl {
namespace {

using Words = std::vector<std::string>;

// Looks the service up afresh for each command. A null return means the line has already been
// failed with its message, so callers just stop without reporting again.
Input* inputOf(Runner& r) {
  Input* input = r.engine().service<Input>();
  if (input == nullptr) {
    r.fail("the input kit is not installed");
  }
  return input;
}

// Same contract as inputOf: on null the failure is already reported, and the caller only has to
// return.
Host* hostOf(Runner& r) {
  Host* host = r.engine().service<Host>();
  if (host == nullptr) {
    r.fail("the host line is not installed");
  }
  return host;
}

/// A script naming a control the game does not have is a mistake in the script.
bool knownButton(Runner& r, const std::string& name) {
  // fail runs only when the lookup gives a negative index, and its return value then becomes the
  // result, so callers can return false without a message of their own.
  return InputNames::buttonIndex(name) >= 0 || r.fail("no button named \"" + name + "\"");
}

bool knownAxis(Runner& r, const std::string& name) {
  return InputNames::axisIndex(name) >= 0 || r.fail("no axis named \"" + name + "\"");
}

bool runPress(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  // The order matters: a missing input service stops the test before the name is looked up, so one
  // line gives one failure message.
  if (input == nullptr || !knownButton(r, a[0])) {
    return false;
  }
  input->tap(a[0]);
  return true;
}

bool runHold(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  if (input == nullptr || !knownButton(r, a[0])) {
    return false;
  }
  double seconds = 0;
  // The time is parsed before the button goes down, so a bad number fails the line without leaving
  // the button pressed.
  if (a.size() == 2 && !Runner::parseSeconds(a[1], seconds)) {
    return r.fail(
        fmt::format("hold needs a number of seconds from 0 to {}", Runner::kMaxWaitSeconds));
  }
  input->press(a[0]);
  // With SECONDS the game runs on inside this command and the button is let go before it returns:
  // `hold Fire 2` presses, runs two seconds, releases. With the name alone the button stays down
  // while later script lines run, until a `release`.
  if (a.size() == 2) {
    r.runSeconds(seconds);
    input->release(a[0]);
  }
  return true;
}

// Ends a `hold` given without seconds. It does not check that the button is down.
bool runRelease(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  if (input == nullptr || !knownButton(r, a[0])) {
    return false;
  }
  input->release(a[0]);
  return true;
}

bool runAxis(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  if (input == nullptr || !knownAxis(r, a[0])) {
    return false;
  }
  double value = 0;
  if (!parseExact(a[1], value)) {
    return r.fail("axis needs a number, got \"" + a[1] + "\"");
  }
  // The value is passed on as parsed, with no range check here, and no matching reset follows: one
  // `axis` line makes one setAxis call.
  input->setAxis(a[0], static_cast<float>(value));
  return true;
}

bool runBack(Runner& r, const Words&) {
  Input* input = inputOf(r);
  if (input == nullptr) {
    return false;
  }
  // Sends the Escape key itself, not a named button, so there is no name to check first.
  input->tapKey(Key::Escape);
  return true;
}

/// host answer METHOD [ARG] | host accept | host decline
bool runHost(Runner& r, const Words& a) {
  Host* host = hostOf(r);
  if (host == nullptr) {
    return false;
  }
  if (a[0] == "answer") {
    // The command table lets `host` through with a single word, so METHOD has to be checked here
    // before a[1] is read.
    if (a.size() < 2) {
      return r.fail("usage: host answer METHOD [ARG]");
    }
    // A missing ARG goes to the host as an empty string.
    host->answer(a[1], a.size() == 3 ? a[2] : std::string());
    return true;
  }
  if (a[0] == "accept" || a[0] == "decline") {
    // Extra words are refused, so `host accept now` fails with the usage line instead of counting
    // as an accept.
    if (a.size() != 1) {
      return r.fail("usage: host " + a[0]);
    }
    DesktopHost* desktop = host->desktop();
    if (desktop == nullptr) {
      return r.fail("host " + a[0] + " needs the desktop host");
    }
    // decide returns false when there was no request to settle. That fails the line, so a script
    // that answers too early is noticed.
    if (!desktop->decide(a[0] == "accept")) {
      return r.fail("no host request waits for an answer");
    }
    return true;
  }
  // `host SdkCallVideoSuccess [ARG]` is short for `host answer …`.
  if (a[0].starts_with("SdkCall") && a.size() <= 2) {
    host->answer(a[0], a.size() == 2 ? a[1] : std::string());
    return true;
  }
  return r.fail("host needs answer, accept, decline or an SdkCall… answer, got \"" + a[0] + "\"");
}

std::optional<std::string> readHost(Runner& r, const Words& a) {
  Host* host = hostOf(r);
  if (host == nullptr) {
    return std::nullopt;
  }
  const std::string& what = a[0];
  if (what == "calls") {
    return std::to_string(host->callsMade());
  }
  if (what == "last") {
    return host->calls().empty() ? "none" : host->calls().back().describe();
  }
  if (what == "pending") {
    return std::to_string(host->pendingAnswers().size());
  }
  // No desktop host is not an error for the probes below, unlike for accept and decline: questions
  // then reads "0" and notice reads "none".
  DesktopHost* desktop = host->desktop();
  if (what == "questions") {
    return std::to_string(desktop ? desktop->questions().size() : 0);
  }
  if (what == "notice") {
    return desktop == nullptr || desktop->notices().empty() ? "none" : desktop->notices().back();
  }
  r.fail("print host needs calls, last, pending, questions or notice, got \"" + what + "\"");
  return std::nullopt;
}

std::optional<std::string> readButton(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  if (input == nullptr || !knownButton(r, a[0])) {
    return std::nullopt;
  }
  // These are the words `expect button NAME` has to compare with, not 1 and 0.
  return input->getButton(a[0]) ? "true" : "false";
}

std::optional<std::string> readAxis(Runner& r, const Words& a) {
  Input* input = inputOf(r);
  if (input == nullptr || !knownAxis(r, a[0])) {
    return std::nullopt;
  }
  return fmt::format("{}", input->getAxis(a[0]));
}

std::optional<std::string> readPlatform(Runner& r, const Words&) {
  Input* input = inputOf(r);
  if (input == nullptr) {
    return std::nullopt;
  }
  return input->platformName();
}

}  // namespace

void appendInputCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  // The two numbers are the fewest and the most words after the command's name. Handlers index
  // their words on the strength of them: runAxis reads a[1] without a size check, so lowering its
  // minimum of 2 would read past the end.
  const std::vector<RunnerCommand> mine = {
      {"press", 1, 1, "press NAME (held for one frame)", runPress},
      {"hold", 1, 2, "hold NAME [SECONDS] (until release, or for SECONDS)", runHold},
      {"release", 1, 1, "release NAME", runRelease},
      {"axis", 2, 2, "axis NAME VALUE", runAxis},
      {"back", 0, 0, "back (the back key pressed and let go)", runBack},
      {"host", 1, 3, "host answer METHOD [ARG] | host SdkCall… [ARG] | host accept | host decline",
       runHost},
  };
  // A probe has a single word count. `host` and `axis` also appear among the commands above; the
  // two lists are separate, so the shared names do not clash.
  const std::vector<RunnerProbe> mineProbes = {
      {"host", 1, "host calls|last|pending|questions|notice", readHost},
      {"button", 1, "button NAME", readButton},
      {"axis", 1, "axis NAME", readAxis},
      {"platform", 0, "platform", readPlatform},
  };
  // Adds to the end of the caller's lists and leaves the entries already there in place.
  commands.insert(commands.end(), mine.begin(), mine.end());
  probes.insert(probes.end(), mineProbes.begin(), mineProbes.end());
}

}  // namespace rl
