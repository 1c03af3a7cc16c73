/*
 * Keeps the state of named buttons, axes and keys, and changes it only at the start of a frame.
 * Writers append to pendingChanges_ and pendingAxes_; onFrameStart first ends the previous frame's
 * edges, then applies the queues in order, so all readers within a frame see the same state. A
 * button's press and release may fall between two frames, and the rules in apply and clearEdges
 * make sure that the press is still seen as held for one frame.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

namespace rl {

Input::Input(std::string platformName) : platformName_(std::move(platformName)) {
  if (platformName_ != "desktop" && platformName_ != "android") {
    Log::warning("input: platform \"{}\" is neither desktop nor android; running as desktop",
                 platformName_);
    // Any other name is replaced, so platformName_ ends up as one of the two known ones.
    platformName_ = "desktop";
  }
}

// ---- reading ----

bool Input::getButton(std::string_view name) const {
  const Control* c = button(name);
  return c != nullptr && c->held;
}

bool Input::getButtonDown(std::string_view name) const {
  const Control* c = button(name);
  return c != nullptr && c->down;
}

bool Input::getButtonUp(std::string_view name) const {
  const Control* c = button(name);
  return c != nullptr && c->up;
}

float Input::getAxis(std::string_view name) const {
  const int index = InputNames::axisIndex(name);
  if (index < 0) {
    reportUnknown(name, "it reads as 0");
    return 0.0f;
  }
  return axes_[index];
}

bool Input::getKey(Key key) const {
  return keys_[static_cast<int>(key)].held;
}
bool Input::getKeyDown(Key key) const {
  return keys_[static_cast<int>(key)].down;
}
bool Input::getKeyUp(Key key) const {
  return keys_[static_cast<int>(key)].up;
}

// ---- writing ----

void Input::press(std::string_view name) {
  if (Control* c = writableButton(name)) {
    // The queue holds a pointer into buttons_, so the controls must stay where they are until the
    // next onFrameStart.
    pendingChanges_.push_back({c, Change::Press});
  }
}

void Input::release(std::string_view name) {
  if (Control* c = writableButton(name)) {
    pendingChanges_.push_back({c, Change::Release});
  }
}

void Input::tap(std::string_view name) {
  if (Control* c = writableButton(name)) {
    // Seen over two frames: the first reads held and down, the second released and up.
    pendingChanges_.push_back({c, Change::Press});
    pendingChanges_.push_back({c, Change::Release});
  }
}

void Input::setAxis(std::string_view name, float value) {
  const int index = InputNames::axisIndex(name);
  if (index < 0) {
    reportUnknown(name, "the value is dropped");
    return;
  }
  // Several writes to one axis in a frame leave the last value, which then holds until it is
  // written again.
  pendingAxes_.push_back({index, value});
}

void Input::releaseAll() {
  for (Control& c : buttons_) {
    // Queued behind earlier writes, so a press made just before still shows for one frame.
    // Controls that are not held ignore the release and give no up edge.
    pendingChanges_.push_back({&c, Change::Release});
  }
  for (Control& c : keys_) {
    pendingChanges_.push_back({&c, Change::Release});
  }
  for (int i = 0; i < InputNames::kAxisCount; ++i) {
    pendingAxes_.push_back({i, 0.0f});
  }
}

void Input::pressKey(Key key) {
  pendingChanges_.push_back({&keys_[static_cast<int>(key)], Change::Press});
}

void Input::releaseKey(Key key) {
  pendingChanges_.push_back({&keys_[static_cast<int>(key)], Change::Release});
}

void Input::tapKey(Key key) {
  // Unlike tap, a click gives both edges in the same frame and leaves held as it was, so getKey
  // does not report it.
  pendingChanges_.push_back({&keys_[static_cast<int>(key)], Change::Click});
}

// ---- the frame ----

void Input::onFrameStart(Engine&) {
  // Last frame's edges end; a press let go early is released now that it was seen held.
  for (Control& c : buttons_) {
    // Must run before the queue is applied, or it would wipe the edges of the new frame.
    clearEdges(c);
  }
  for (Control& c : keys_) {
    clearEdges(c);
  }

  // What was written since the last frame, in the order it happened.
  for (const PendingChange& p : pendingChanges_) {
    apply(*p.control, p.change);
  }
  pendingChanges_.clear();
  for (const PendingAxis& a : pendingAxes_) {
    axes_[a.index] = a.value;
  }
  pendingAxes_.clear();
}

void Input::clearEdges(Control& c) {
  c.down = false;
  c.up = false;
  // Finishes a release that apply put off: held drops and the up edge appears one frame after the
  // down edge.
  if (c.releaseNextFrame) {
    c.releaseNextFrame = false;
    c.held = false;
    c.up = true;
  }
}

void Input::apply(Control& c, Change change) {
  switch (change) {
    case Change::Press:
      // A control already held gets no second down edge. Press, release, press within one frame
      // therefore reads as a single press that stays held.
      if (c.held) {
        c.releaseNextFrame = false;  // pressed again before an early release took effect
        return;
      }
      c.held = true;
      c.down = true;
      return;
    case Change::Release:
      if (!c.held) {
        return;
      }
      // down still set means that the press came in this same frame; clearing held now would hide
      // it from code that polls getButton or getKey.
      if (c.down) {
        c.releaseNextFrame = true;  // keep it held for the frame that sees it go down
        return;
      }
      c.held = false;
      c.up = true;
      return;
    case Change::Click:
      c.down = true;
      c.up = true;
      return;
  }
}

// ---- names ----

const Input::Control* Input::button(std::string_view name) const {
  const int index = InputNames::buttonIndex(name);
  if (index < 0) {
    reportUnknown(name, "it reads as released");
    return nullptr;
  }
  return &buttons_[index];
}

Input::Control* Input::writableButton(std::string_view name) {
  const int index = InputNames::buttonIndex(name);
  if (index < 0) {
    reportUnknown(name, "the change is dropped");
    return nullptr;
  }
  return &buttons_[index];
}

void Input::reportUnknown(std::string_view name, std::string_view outcome) const {
  // Logged once per name, since a game may poll it every frame. A name first read and later
  // written is reported only with the outcome of the read.
  if (reportedUnknown_.contains(name)) {
    return;
  }
  reportedUnknown_.emplace(name);
  Log::warning("input: the game has no control named \"{}\"; {}", name, outcome);
}

}  // namespace rl
