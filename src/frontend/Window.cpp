/*
 * Owns the SDL window and its OpenGL context, from opening to teardown. Opening starts SDL's
 * video, creates the window and then makes the context through the same steps that later replace a
 * lost one. Each frame the owner can ask whether the context is lost; a non-empty answer is the
 * cause, and the window itself survives the remake. Failures come back as a false or null result
 * with the reason in `why`.
 */
#include "frontend/Window.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace rl {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& why) {
#ifdef __linux__
  // Without a display server to talk to, SDL's attempts print warnings of their own.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    why = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Made as soon as SDL has started, so that each early return below runs the destructor, which
  // shuts the subsystems down again.
  std::unique_ptr<Window> window(new Window());
  // With no display SDL falls back to drawing nowhere; a player would see nothing, so that
  // counts as no display unless SDL_VIDEODRIVER asks for it by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // The names must match exactly: "dummy" passes when the variable says "dummy", but is refused
  // when the variable is unset or lists several drivers.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      (asked == nullptr || driver != asked)) {
    why = "no display to open a window on (SDL offers only its \"" + driver + "\" driver)";
    return nullptr;
  }
  // SDL reads these when it creates the window and the context, so they have to be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  if (options.hidden) {
    flags |= SDL_WINDOW_HIDDEN;
  }
  // The size is in window units; on a high-density display the drawable size in pixels can be
  // larger.
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (window->window_ == nullptr) {
    why = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!window->makeContext(why)) {
    return nullptr;
  }
  Log::info("window: {}x{} on {} ({}{})", window->drawableWidth(), window->drawableHeight(),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            window->reportsResets_ ? ", robust" : "");
  return window;
}

bool Window::setMode(WindowMode mode, PixelSize size, std::string& why) {
  const bool sized = size.width > 0 && size.height > 0;
  if (mode == WindowMode::Fullscreen) {
    SDL_DisplayMode wanted{};
    // SDL gives a negative index on failure; the first display is used then.
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    // The desktop's mode is the starting point: it is used whole when no size is given, and
    // otherwise lends its refresh rate and pixel format to the search.
    if (SDL_GetDesktopDisplayMode(display, &wanted) != 0) {
      why = SDL_GetError();
      return false;
    }
    if (sized) {
      SDL_DisplayMode closest{};
      wanted.w = size.width;
      wanted.h = size.height;
      // Null means no listed mode is large enough; `wanted` then keeps the requested size and the
      // calls below decide whether it can be used.
      if (SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr) {
        wanted = closest;
      }
    }
    // The display mode goes first, so that the switch to full screen already uses it.
    if (SDL_SetWindowDisplayMode(window_, &wanted) != 0 ||
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
      why = SDL_GetError();
      return false;
    }
    return true;
  }
  const Uint32 flags = mode == WindowMode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  if (SDL_SetWindowFullscreen(window_, flags) != 0) {
    why = SDL_GetError();
    return false;
  }
  // The size is applied only once full screen has been left. Borderless takes the desktop's size,
  // so a chosen size has no effect there.
  if (mode == WindowMode::Windowed && sized) {
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  return true;
}

std::vector<PixelSize> Window::displaySizes() const {
  std::vector<PixelSize> sizes;
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  const int count = SDL_GetNumDisplayModes(display);
  // A failed count is negative, so the loop does not run and the list stays empty.
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0) {
      continue;
    }
    const PixelSize size{mode.w, mode.h};
    // A display lists one size several times with different refresh rates; 1920x1080 at 60 and at
    // 144 Hz gives a single entry, at its first place in SDL's order.
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
      sizes.push_back(size);
    }
  }
  return sizes;
}

// Needs an open window. After a failure past the creation step `context_` stays set, and the
// destructor or the next remake deletes it.
bool Window::makeContext(std::string& why) {
  // A robust context reports a reset of the driver (a restart, a hung card) instead of
  // drawing nothing from then on; isolation keeps another program's reset from taking
  // this one along. Drivers that offer neither give a plain context.
  const int robustness[] = {SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG | SDL_GL_CONTEXT_RESET_ISOLATION_FLAG,
                            SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG, 0};
  for (const int flags : robustness) {
    // Set anew for each attempt, strongest first, because SDL reads them at creation. Reset
    // notification is asked for only together with robust access.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, flags);
    SDL_GL_SetAttribute(
        SDL_GL_CONTEXT_RESET_NOTIFICATION,
        flags != 0 ? SDL_GL_CONTEXT_RESET_LOSE_CONTEXT : SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ != nullptr) {
      break;
    }
  }
  if (context_ == nullptr) {
    why = std::string("cannot make an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return false;
  }
  // Has to precede glewInit, which otherwise may skip entry points that a core context does not
  // advertise in the old way.
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // GLEW asks for the extension list the old way, which a core context refuses; that
  // error is expected and harmless.
  glGetError();
  // GLEW gives the GLX error where there is no X display, as under Wayland, after loading the
  // OpenGL functions; the null check below confirms that one needed function is there.
  if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
    why = std::string("cannot load OpenGL (") +
          reinterpret_cast<const char*>(glewGetErrorString(glew)) + ")";
    return false;
  }
  if (glGenVertexArrays == nullptr) {
    why = "the OpenGL driver lacks version 3.3";
    return false;
  }
  // Cleared first, since a remade context may lack what the previous one offered.
  reportsResets_ = false;
  if (GLEW_VERSION_4_5 || GLEW_KHR_robustness || GLEW_ARB_robustness) {
    GLint strategy = 0;
    glGetIntegerv(GL_RESET_NOTIFICATION_STRATEGY, &strategy);
    // The driver may not grant the strategy that was asked for, so the context itself is queried.
    // One of the two status functions must also exist, because contextLoss calls whichever is
    // there.
    reportsResets_ =
        strategy == GL_LOSE_CONTEXT_ON_RESET &&
        (glGetGraphicsResetStatus != nullptr || glGetGraphicsResetStatusARB != nullptr);
  }
  glGetError();
  return true;
}

std::string Window::contextLoss() {
  if (context_ == nullptr) {
    return "there is none";
  }
  // The status query speaks about the current context, so this one is made current first; failing
  // to do so already counts as a loss.
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    return std::string("it can no longer be made current: ") + SDL_GetError();
  }
  if (!reportsResets_) {
    return {};
  }
  // At least one of the two is non-null whenever `reportsResets_` is true.
  const GLenum status = glGetGraphicsResetStatus != nullptr ? glGetGraphicsResetStatus()
                                                            : glGetGraphicsResetStatusARB();
  switch (status) {
    case GL_NO_ERROR:
      return {};
    case GL_GUILTY_CONTEXT_RESET:
      return "the driver reset it after the game's own drawing hung";
    case GL_INNOCENT_CONTEXT_RESET:
      return "the driver reset it for another program";
    default:
      return "the driver reset it";
  }
}

bool Window::remakeContext(std::string& why) {
  if (context_ != nullptr) {
    // Unbound before it is deleted, so the old context is not still current on this thread when
    // its replacement is made.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  return makeContext(why);
}

Window::~Window() {
  // The context goes before the window it was made for, and SDL's subsystems last. The null checks
  // cover a window whose opening stopped halfway.
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool Window::setVsync(bool on) {
  // The interval belongs to the current context, so a remade context needs it set again. False
  // means that the driver refused the interval.
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace rl
