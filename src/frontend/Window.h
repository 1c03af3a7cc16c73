#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/WindowOptions.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/RenderWorld.h"

struct SDL_Window;

namespace rl {

/// The game's SDL window with its OpenGL 3.3 core context, made current on this thread.
/// Only one exists at a time (SDL's video system is started and stopped with it).
class Window {
 public:
  /// Opens the window, or gives null and says in `why` (one line) what was missing: a
  /// display, or an OpenGL 3.3 context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& why);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  void* glContext() const { return context_; }
  /// Size of the picture in pixels (larger than the window's size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  /// Waits for the display between frames, or not. False when the driver refuses.
  bool setVsync(bool on);
  void swap();

  /// Puts the window in `mode`: a window of `size` (0 × 0 keeps its size), the display in
  /// the mode of `size` (the nearest it offers; 0 × 0 keeps the desktop's), or borderless
  /// over the whole desktop. False, with SDL's reason in `why`, when the display refuses.
  bool setMode(WindowMode mode, PixelSize size, std::string& why);
  /// The sizes the window's display offers, largest first, each once.
  std::vector<PixelSize> displaySizes() const;

  /// Why the OpenGL context is gone, or empty while it is fine: the driver reset it (a
  /// robust context reports the reset) or it can no longer be made current.
  std::string contextLoss();
  /// Lets the context go and makes a new one on the same window, current on this
  /// thread; everything made on the old one is gone. False, with the reason in `why`,
  /// when the driver gives none.
  bool remakeContext(std::string& why);

 private:
  Window() = default;
  /// A 3.3 core context on the window, robust where the driver offers it, with GLEW's
  /// functions loaded for it.
  bool makeContext(std::string& why);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  /// The context reports resets (robust, told to lose itself on a reset).
  bool reportsResets_ = false;
};

}  // namespace rl
