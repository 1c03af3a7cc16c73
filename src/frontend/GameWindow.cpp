#include "frontend/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "frontend/render/SceneDrawer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"

namespace rl {

namespace {

/// A frame that took longer (a stall, a breakpoint) counts as this long, as the engine's
/// own cap on game time does for physics.
constexpr float kLongestFrame = 0.25f;
constexpr float kFixedFrame = 1.0f / 60.0f;

}  // namespace

GameWindow::GameWindow(Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options) {}

GameWindow::~GameWindow() {
  // The drawing's buffers go while their context still exists.
  layers_.clear();
  drawer_.reset();
  window_.reset();
}

std::unique_ptr<GameWindow> GameWindow::open(Engine& engine, const WindowOptions& options,
                                             std::string& why) {
  std::unique_ptr<GameWindow> game(new GameWindow(engine, options));
  game->window_ = Window::open(options, why);
  if (!game->window_) {
    return nullptr;
  }
  game->appliedMode_ = options.fullscreen ? WindowMode::Borderless : WindowMode::Windowed;
  game->appliedSize_ = {options.width, options.height};
  if (DesktopSettings* desktop = engine.service<DesktopSettings>()) {
    desktop->setDisplaySizes(game->window_->displaySizes());
  }
  game->drawer_ = std::make_unique<SceneDrawer>();
  if (!game->drawer_->ready()) {
    why = "the OpenGL driver refused the game's shaders";
    return nullptr;
  }
  return game;
}

void GameWindow::addLayer(std::unique_ptr<FrontendLayer> layer) {
  layers_.push_back(std::move(layer));
}

void GameWindow::applyFrameCap() {
  // A run of a set number of frames (screenshots, timing) draws as fast as it can.
  const RenderWorld* world = engine_.service<RenderWorld>();
  const WindowSettings settings = world != nullptr ? world->windowSettings() : WindowSettings{};
  const int cap = options_.frames > 0 ? 0 : settings.frameCap;
  if (cap == appliedCap_) {
    return;
  }
  appliedCap_ = cap;
  // The display paces a capped game; the pacer holds it to the cap where the display is
  // faster or does not wait (a virtual display). A cap above the usual display's rate is
  // the pacer's alone, or the display would hold the game below it.
  const bool vsync = cap > 0 && cap <= 60;
  if (!window_->setVsync(vsync) && vsync) {
    Log::info("window: the display does not wait between frames; the frame cap alone paces");
  }
  pacer_.setCap(cap);
}

void GameWindow::applyWindowMode() {
  const RenderWorld* world = engine_.service<RenderWorld>();
  if (world == nullptr) {
    return;
  }
  const WindowSettings& settings = world->windowSettings();
  const PixelSize size{settings.width, settings.height};
  const bool sized = size.width > 0 && size.height > 0;
  if (settings.mode == appliedMode_ && (!sized || size == appliedSize_)) {
    return;
  }
  appliedMode_ = settings.mode;
  if (sized) {
    appliedSize_ = size;
  }
  std::string why;
  if (!window_->setMode(settings.mode, size, why)) {
    Log::warning("window: cannot change to the chosen mode ({}); it stays as it is", why);
  }
}

bool GameWindow::recoverGraphics(const std::string& cause) {
  // What was made on the lost context goes while it is still current.
  const TextFont font = drawer_ ? drawer_->textFont() : TextFont{};
  for (auto& layer : layers_) {
    layer->releaseGraphics();
  }
  drawer_.reset();
  std::string why;
  bool rebuilt = window_->remakeContext(why);
  if (rebuilt) {
    drawer_ = std::make_unique<SceneDrawer>();
    rebuilt = drawer_->ready();
    if (!rebuilt) {
      why = "the OpenGL driver refused the game's shaders";
    }
  }
  for (auto& layer : layers_) {
    if (rebuilt && !layer->restoreGraphics(engine_, why)) {
      rebuilt = false;
    }
  }
  if (!rebuilt) {
    // The save is written as the game goes; quitting here loses nothing of it.
    Log::error(
        "window: the OpenGL context was lost ({}) and cannot be made again ({}); the "
        "game quits",
        cause, why);
    return false;
  }
  drawer_->setTextFont(font);
  appliedCap_ = -1;  // the frame cap's vertical sync belonged to the old context
  Log::warning("window: the OpenGL context was lost ({}); everything drawn is made again", cause);
  return true;
}

bool GameWindow::handleEvents(WindowFrame& frame) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    for (auto& layer : layers_) {
      if (layer->onEvent(engine_, event)) {
        break;
      }
    }
    if (event.type == SDL_QUIT) {
      open = false;
    } else if (event.type == SDL_RENDER_DEVICE_RESET) {
      resetByEvent_ = "the display reset its graphics device";
    } else if (event.type == SDL_RENDER_TARGETS_RESET && resetByEvent_.empty()) {
      resetByEvent_ = "the display reset what was drawn off screen";
    } else if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        frame.focused = false;
        focus_.focusLost(engine_);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        frame.focused = true;
        focus_.focusGained(engine_);
      }
    }
  }
  return open;
}

void GameWindow::syncScreenSize(WindowFrame& frame) {
  frame.width = std::max(window_->drawableWidth(), 1);
  frame.height = std::max(window_->drawableHeight(), 1);
  if (RenderWorld* world = engine_.service<RenderWorld>()) {
    if (world->screenWidth() != frame.width || world->screenHeight() != frame.height) {
      world->setScreenSize(frame.width, frame.height);
    }
  }
}

int GameWindow::run() {
  using Clock = std::chrono::steady_clock;
  WindowFrame frame;
  int drawn = 0;
  Clock::time_point last = Clock::now();
  for (;;) {
    // Window events: closing, focus, size; then the layers' devices.
    if (!handleEvents(frame)) {
      Log::info("window: closed; the game quits");
      return 0;
    }
    // A lost context is noticed before anything is drawn on it.
    std::string lost = std::exchange(resetByEvent_, {});
    if (lost.empty()) {
      lost = window_->contextLoss();
    }
    if (lost.empty() && drawn + 1 == options_.loseContextAtFrame) {
      lost = fmt::format("asked for at frame {}", options_.loseContextAtFrame);
    }
    if (!lost.empty() && !recoverGraphics(lost)) {
      return 0;
    }
    applyFrameCap();
    applyWindowMode();
    syncScreenSize(frame);
    for (auto& layer : layers_) {
      layer->beforeFrame(engine_, frame);
    }

    // The engine's frame, on real time (a set frame count runs on a steady 1/60 s).
    const Clock::time_point now = Clock::now();
    const float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    const bool fixed = options_.frames > 0 || drawn == 0;
    engine_.frame(fixed ? kFixedFrame : std::clamp(elapsed, 0.0f, kLongestFrame));

    // The picture: the world, then the layers over it.
    drawer_->draw(engine_, frame.width, frame.height);
    for (auto& layer : layers_) {
      layer->draw(engine_, frame);
    }
    ++drawn;

    if (options_.frames > 0 && drawn >= options_.frames) {
      if (options_.screenshot.empty()) {
        return 0;
      }
      if (!writePng(readBackBuffer(frame.width, frame.height), options_.screenshot)) {
        return 1;
      }
      Log::info("window: {} frames drawn; picture written to {}", drawn,
                options_.screenshot.string());
      return 0;
    }
    window_->swap();
    if (engine_.quitRequested()) {
      Log::info("window: the game quits");
      return 0;
    }
    const Clock::duration wait = pacer_.frameDone(Clock::now());
    if (wait > Clock::duration::zero()) {
      std::this_thread::sleep_for(wait);
    }
  }
}

}  // namespace rl
