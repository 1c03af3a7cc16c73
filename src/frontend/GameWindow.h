#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/FocusPause.h"
#include "frontend/FramePacer.h"
#include "frontend/FrontendLayer.h"
#include "frontend/WindowOptions.h"
#include "platform/input/DesktopSettings.h"
#include "platform/render/RenderWorld.h"

namespace rl {

class Engine;
class SceneDrawer;
class Window;

/// The game on a desktop: its window, the frame loop that drives the engine, the 3-D
/// world drawn each frame and the layers over it. It reads what the engine keeps and
/// writes only the screen size, the focus pause and (through its layers) the input kit
/// and the host's answers.
class GameWindow {
 public:
  /// Opens the window and readies the drawing, or gives null with one line in `why`
  /// saying what was missing (a display, an OpenGL 3.3 context, a shader).
  static std::unique_ptr<GameWindow> open(Engine& engine, const WindowOptions& options,
                                          std::string& why);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void addLayer(std::unique_ptr<FrontendLayer> layer);
  /// What draws the 3-D world, for the layers that lend it something (the interface's
  /// font for 3-D text).
  SceneDrawer& sceneDrawer() { return *drawer_; }

  /// Runs frames until the window is closed, the game asks to quit or the options'
  /// frame count is reached (then writing the screenshot when one is asked for).
  /// Returns the exit code: 0, or 1 when the screenshot could not be written.
  int run();

 private:
  GameWindow(Engine& engine, const WindowOptions& options);
  /// Window events; false once the window has been closed.
  bool handleEvents(WindowFrame& frame);
  void syncScreenSize(WindowFrame& frame);
  void applyFrameCap();
  /// Puts the window in the mode and size the settings ask for, when they change.
  void applyWindowMode();
  /// After the OpenGL context was lost (`cause`): one line, then a new context with every
  /// drawing object made again. False, after the line, when that cannot be done.
  bool recoverGraphics(const std::string& cause);

  Engine& engine_;
  WindowOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneDrawer> drawer_;
  std::vector<std::unique_ptr<FrontendLayer>> layers_;
  FocusPause focus_;
  FramePacer pacer_;
  int appliedCap_ = -1;
  /// The window's mode and size as last put (as opened, at first).
  WindowMode appliedMode_ = WindowMode::Windowed;
  PixelSize appliedSize_;
  /// A window event said the drawing was reset; handled before the next frame is drawn.
  std::string resetByEvent_;
};

}  // namespace rl
