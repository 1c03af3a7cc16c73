// Playtest commands for the widgets: a player's taps, switches and drags, and probes of
// what the screen shows.

#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/core/ParseText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rl {
namespace {

using Words = std::vector<std::string>;

SceneObject* objectAt(Runner& r, const std::string& path) {
  SceneObject* object = r.engine().find(path);
  if (object == nullptr) {
    r.fail("no object at \"" + path + "\"");
  }
  return object;
}

/// The widget of type T on the object at `path`, or null after a failure message.
template <class T>
T* widgetAt(Runner& r, const std::string& path) {
  // A wrong path and a missing widget give different messages; when objectAt has failed the line,
  // nothing more is reported here.
  SceneObject* object = objectAt(r, path);
  if (object == nullptr) {
    return nullptr;
  }
  T* widget = object->component<T>();
  if (widget == nullptr) {
    // Any T used with this template must offer kTypeName, which puts the widget's type into the
    // message.
    r.fail(path + " has no " + T::kTypeName);
  }
  return widget;
}

/// A tap the player could not make is not a script error: the game just ignores it.
void noteUnusable(const std::string& path, const char* what) {
  Log::info(
      "{} {}: it cannot be used now (inactive, switched off, not interactable, or its "
      "canvas takes no input)",
      what, path);
}

std::string number(float v) {
  // Gives the shortest text that reads back as the same float, so 0.1 prints as "0.1" and scripts
  // can compare it as written.
  return fmt::format("{}", v);
}

bool tap(Runner& r, const Words& a) {
  SceneObject* object = objectAt(r, a[0]);
  if (object == nullptr) {
    return false;
  }
  // Button is tried first, so on an object with both widgets only the Button is pressed, even if
  // it refuses the press.
  if (Button* button = object->component<Button>()) {
    // A refused press is logged and the line still passes. Only a wrong path or an object with
    // neither widget fails a tap.
    if (!button->press()) {
      noteUnusable(a[0], "tap");
    }
    return true;
  }
  if (Toggle* toggle = object->component<Toggle>()) {
    if (!toggle->press()) {
      noteUnusable(a[0], "tap");
    }
    return true;
  }
  return r.fail(a[0] + " has no Button or Toggle");
}

bool toggle(Runner& r, const Words& a) {
  // Anything but the two exact words fails here, so the test for "on" below can take the rest as
  // "off".
  if (a[1] != "on" && a[1] != "off") {
    return r.fail("toggle needs on or off, got \"" + a[1] + "\"");
  }
  Toggle* t = widgetAt<Toggle>(r, a[0]);
  if (t == nullptr) {
    return false;
  }
  const bool wanted = a[1] == "on";
  // press flips the toggle, so pressing one that is already as wanted would switch it the wrong
  // way. `toggle /Path on` on a lit toggle therefore does nothing and passes, even if the toggle
  // could not be used now.
  if (t->isOn() == wanted) {
    return true;
  }
  // The state is not read again after the press. A script that must know the outcome should follow
  // with the `toggled` probe.
  if (!t->press()) {
    noteUnusable(a[0], "toggle");
  }
  return true;
}

bool slide(Runner& r, const Words& a) {
  float value = 0;
  // The number is checked before the path, so a line with both wrong reports the number.
  if (!parseExact(a[1], value)) {
    return r.fail("slide needs a number, got \"" + a[1] + "\"");
  }
  Slider* s = widgetAt<Slider>(r, a[0]);
  if (s == nullptr) {
    return false;
  }
  // A slider that refuses the drag is only logged, as with tap; the `value` probe shows where it
  // stands afterwards.
  if (!s->dragTo(value)) {
    noteUnusable(a[0], "slide");
  }
  return true;
}

}  // namespace

// The counts given here guard the handlers, which read a[0] and a[1] unchecked. The probes are
// lambdas without captures that look their object up again at each reading, so they hold no
// pointer between script lines.
void appendUiCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  commands.push_back({"tap", 1, 1, "tap /Path (a button, or a toggle to flip)", tap});
  commands.push_back({"toggle", 2, 2, "toggle /Path on|off", toggle});
  commands.push_back({"slide", 2, 2, "slide /Path VALUE", slide});

  probes.push_back(
      {"text", 1, "text /Path", [](Runner& r, const Words& a) -> std::optional<std::string> {
         const Text* t = widgetAt<Text>(r, a[0]);
         // nullopt means the line has failed; an empty string is a valid reading of a Text that
         // shows nothing.
         if (t == nullptr) {
           return std::nullopt;
         }
         return t->text;
       }});
  probes.push_back(
      {"active", 1, "active /Path", [](Runner& r, const Words& a) -> std::optional<std::string> {
         // Needs only the object, so it works on paths that carry no widget at all.
         const SceneObject* o = objectAt(r, a[0]);
         if (o == nullptr) {
           return std::nullopt;
         }
         return o->activeInHierarchy() ? "true" : "false";
       }});
  probes.push_back({"value", 1, "value /Path (slider)",
                    [](Runner& r, const Words& a) -> std::optional<std::string> {
                      const Slider* s = widgetAt<Slider>(r, a[0]);
                      if (s == nullptr) {
                        return std::nullopt;
                      }
                      return number(s->value());
                    }});
  probes.push_back({"fill", 1, "fill /Path (image fill amount)",
                    [](Runner& r, const Words& a) -> std::optional<std::string> {
                      const Image* i = widgetAt<Image>(r, a[0]);
                      if (i == nullptr) {
                        return std::nullopt;
                      }
                      return number(i->fillAmount());
                    }});
  probes.push_back({"toggled", 1, "toggled /Path (on or off)",
                    [](Runner& r, const Words& a) -> std::optional<std::string> {
                      const Toggle* t = widgetAt<Toggle>(r, a[0]);
                      if (t == nullptr) {
                        return std::nullopt;
                      }
                      // Uses the same words as the `toggle` command takes, while `active` answers
                      // "true" or "false"; an expected value must match the probe's own wording.
                      return t->isOn() ? "on" : "off";
                    }});
  probes.push_back({"panel", 1, "panel /Path (In, MovingIn, Out or MovingOut)",
                    [](Runner& r, const Words& a) -> std::optional<std::string> {
                      const PanelSlide* p = widgetAt<PanelSlide>(r, a[0]);
                      if (p == nullptr) {
                        return std::nullopt;
                      }
                      // The moving states have names of their own, so a script can tell a panel
                      // still sliding from one that has arrived.
                      return PanelSlide::stateName(p->state());
                    }});
}

}  // namespace rl
