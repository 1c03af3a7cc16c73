/*
 * Feeds the keyboard, mouse and game pads into the engine's Input service. onEvent handles pads
 * coming and going, window focus, the back key and the click that takes the mouse back, then
 * passes the rest to mapper_, which presses and releases buttons at once. beforeFrame brings
 * settings, bindings, focus and capture up to date and writes the axes last, so they reflect
 * everything that arrived since the previous frame. Without an Input service both leave the
 * devices alone.
 */
#include "frontend/input/DeviceLayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/DesktopSettings.h"
#include "platform/input/Input.h"

namespace rl {

// editor must not be null, as it is dereferenced here. It has been moved from by the time the
// later initialisers run, so they read editor_, which is declared before them and therefore ready.
DeviceLayer::DeviceLayer(std::shared_ptr<BindingEditor> editor, std::function<bool()> dialogOpen)
    : editor_(std::move(editor)),
      appliedRevision_(editor_->revision()),
      mapper_(editor_->table()),
      dialogOpen_(std::move(dialogOpen)) {
  // Pads already plugged in arrive as "added" events once the subsystem starts.
  padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsReady_) {
    Log::warning("game pads: cannot be read ({}); keyboard and mouse only", SDL_GetError());
  }
}

DeviceLayer::~DeviceLayer() {
  if (relative_) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
  }
  for (auto& [id, pad] : pads_) {
    SDL_GameControllerClose(pad);
  }
  // Pads are closed before the subsystem they belong to is shut down, and only a start that
  // succeeded is matched by a quit.
  if (padsReady_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

MouseCapture::Situation DeviceLayer::situation(Engine& engine) const {
  MouseCapture::Situation now;
  // Build index 0 counts as the menu; an empty dialogOpen_ counts as no dialog.
  now.inMission = engine.scenes().activeScene().buildIndex > 0;
  now.timeRuns = engine.time().timeScale > 0;
  now.dialogOpen = dialogOpen_ && dialogOpen_();
  now.focused = focused_;
  return now;
}

void DeviceLayer::capture(bool on, Engine& engine) {
  // SDL is called only on a change. relative_ keeps the wanted state even when SDL refuses, so a
  // failure is logged once instead of on every frame.
  if (on != relative_) {
    relative_ = on;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on) {
      Log::warning("mouse: cannot be captured ({}); looking round follows the cursor's moves",
                   SDL_GetError());
    }
  }
  if (Input* input = engine.service<Input>()) {
    mapper_.setLook(on, *input);
  }
}

bool DeviceLayer::onEvent(Engine& engine, const SDL_Event& event) {
  Input* input = engine.service<Input>();
  if (input == nullptr) {
    return false;
  }
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (pad == nullptr) {
        Log::warning("game pad {}: cannot be opened ({})", event.cdevice.which, SDL_GetError());
        return true;
      }
      // An added event carries a device index but a removed event carries an instance id, so pads
      // are stored by the instance id.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.emplace(id, pad).second) {
        const char* name = SDL_GameControllerName(pad);
        Log::info("game pad connected: {}", name != nullptr ? name : "unnamed");
      } else {
        SDL_GameControllerClose(pad);  // the same pad, reported twice
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto id = static_cast<SDL_JoystickID>(event.cdevice.which);
      if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        Log::info("game pad disconnected");
      }
      mapper_.padRemoved(id, *input);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        // Keys let go while another window has the focus are not reported here, so without this
        // they would stay held.
        mapper_.releaseAll(*input);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
      }
      return false;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) {
        const auto it = mapper_.bindings().keys.find(event.key.keysym.scancode);
        if (it != mapper_.bindings().keys.end() && it->second.kind == BoundAction::Kind::Back) {
          // The capture ends at once rather than at the next frame, and the key still goes on to
          // the mapper, which presses Escape.
          capture_.backPressed();
          capture(capture_.captured(), engine);
        }
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && !capture_.captured() &&
          capture_.clickOnWorld(situation(engine))) {
        capture(true, engine);
        return true;  // the click took the mouse back; it is not a shot
      }
      break;
    default:
      break;
  }
  return mapper_.handle(event, *input);
}

void DeviceLayer::beforeFrame(Engine& engine, const WindowFrame& frame) {
  Input* input = engine.service<Input>();
  if (input == nullptr) {
    return;
  }
  // The frame's own state overrides what the focus events left.
  focused_ = frame.focused;
  if (DesktopSettings* desktop = engine.service<DesktopSettings>()) {
    // The sync comes before the revision check, so a revision it changes is applied in this same
    // frame.
    editor_->sync(*desktop);
    mapper_.setInvertLook(desktop->invertLook);
  }
  if (editor_->revision() != appliedRevision_) {
    appliedRevision_ = editor_->revision();
    mapper_.setBindings(editor_->table(), *input);
  }
  const MouseCapture::Situation now = situation(engine);
  // Only the frame in which the dialog appears releases everything; wasDialog_ remembers that it
  // has been done.
  if (now.dialogOpen && !wasDialog_) {
    mapper_.releaseAll(*input);  // the host's screen has the devices now
  }
  wasDialog_ = now.dialogOpen;
  // The capture is settled before the axes are written, so motion gathered before the mouse was
  // freed is dropped instead of turning the view.
  capture(capture_.update(now), engine);
  mapper_.writeAxes(*input);
}

}  // namespace rl
