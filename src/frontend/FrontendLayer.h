#pragma once

#include <string>

union SDL_Event;

namespace rl {

class Engine;

/// The window's picture and devices this frame.
struct WindowFrame {
  /// Drawable size in pixels.
  int width = 0;
  int height = 0;
  bool focused = true;
};

/// A part of the window front end that takes part in every window frame, after the 3-D
/// world is drawn: the interface over it, the host's dialogs, the devices that write the
/// input kit, the sound. Layers run in the order they were added; a later one draws over
/// an earlier one.
class FrontendLayer {
 public:
  virtual ~FrontendLayer() = default;

  /// Every window event, in order, before the engine's frame. Returning true keeps the
  /// event from the layers after this one (a dialog that takes a click).
  virtual bool onEvent(Engine&, const SDL_Event&) { return false; }
  /// Just before the engine's frame: the place to write the input kit.
  virtual void beforeFrame(Engine&, const WindowFrame&) {}
  /// After the engine's frame and the 3-D world: draw over it.
  virtual void draw(Engine&, const WindowFrame&) {}

  /// The OpenGL context was lost: let go of everything made on it (still current, so a
  /// context that lives on frees the memory; a reset one ignores the calls).
  virtual void releaseGraphics() {}
  /// A new context is current: make again what `releaseGraphics` let go. False, with the
  /// reason in `why`, when the driver refuses.
  virtual bool restoreGraphics(Engine&, std::string& /*why*/) { return true; }
};

}  // namespace rl
