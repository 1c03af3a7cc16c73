/*
 * Joins Dear ImGui's drawing, the host dialogs and the pointer router into one layer. SDL events
 * come in as window coordinates or finger fractions, become drawable pixels for the dialogs and
 * layout points for the router, and the returned bool says whether the interface keeps them. Event
 * conversion and drawing share the scale that beforeFrame computes, so it has to run before either
 * can place things for the current window size. draw paints the canvases and then the dialogs over
 * them. releaseGraphics and restoreGraphics enclose the loss of an OpenGL context, and
 * backendReady_ tells which side of it the layer is on.
 */
#include "frontend/ui/InterfaceLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiService.h"

namespace rl {

// The lambda keeps this and a reference to the engine, so the engine has to outlive the layer's
// drawing. fonts_ is declared before drawer_ and is therefore already built when it is passed
// here.
InterfaceLayer::InterfaceLayer(Engine& engine)
    : drawer_(fonts_, [this, &engine](const std::string& sprite) -> ImTextureID {
        const GLuint texture = sprites_.of(engine, sprite);
        return texture == 0 ? nullptr
                            : reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
      }) {}

// A refused start returns null after the ImGui context exists. The unique_ptr then runs the
// destructor, which destroys that context and skips the backend's shutdown because backendReady_
// is still false.
std::unique_ptr<InterfaceLayer> InterfaceLayer::create(Engine& engine, std::string& why) {
  IMGUI_CHECKVERSION();
  std::unique_ptr<InterfaceLayer> layer(new InterfaceLayer(engine));
  layer->context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(layer->context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  // The glyphs have to be in the atlas before the device objects are created below, since that
  // step uploads it as a texture.
  layer->fonts_.load(*io.Fonts, UiFonts::systemFiles(), UiFonts::charactersOf(engine.dataRoot()));
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    why = "the OpenGL driver refused the interface's drawing";
    return nullptr;
  }
  layer->backendReady_ = true;
  // The atlas goes to the graphics side now, so the world's texts have it from the
  // first frame.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  return layer;
}

TextFont InterfaceLayer::textFont() const {
  TextFont font;
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // The id is read at each call instead of being stored, because the atlas may get another texture
  // when the graphics are released and restored.
  font.texture = [atlas] { return static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas->TexID)); };
  font.pick = [this](int fontSize) -> const ImFont* {
    // No size of its own: the middle bake, sharp enough for a sign across a room.
    return fonts_.pick(fontSize > 0 ? static_cast<float>(fontSize) : UiFonts::kBakedSizes[1]);
  };
  return font;
}

InterfaceLayer::~InterfaceLayer() {
  if (context_ == nullptr) {
    return;
  }
  ImGui::SetCurrentContext(context_);
  // After releaseGraphics the backend is already shut down and must not be shut down twice. It
  // also needs its ImGui context alive, so the context is destroyed last.
  if (backendReady_) {
    ImGui_ImplOpenGL3_Shutdown();
  }
  ImGui::DestroyContext(context_);
}

void InterfaceLayer::releaseGraphics() {
  ImGui::SetCurrentContext(context_);
  if (backendReady_) {
    ImGui_ImplOpenGL3_Shutdown();
    backendReady_ = false;
  }
  // These textures belong to the context being given up, so none of them may be handed to the
  // drawer afterwards.
  sprites_.clear();
}

bool InterfaceLayer::restoreGraphics(Engine&, std::string& why) {
  ImGui::SetCurrentContext(context_);
  // Without a release beforehand the backend is still set up, and a second Init is skipped.
  if (!backendReady_) {
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      why = "the OpenGL driver refused the interface's drawing";
      return false;
    }
    backendReady_ = true;
  }
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  return true;
}

ImVec2 InterfaceLayer::screen() const {
  // The layout's bottom-right corner, (width, 0) with y up, maps to the full pixel width and
  // height, so this yields the drawable size.
  const Vec2 p = scale_.toPixels(Vec2{scale_.layoutSize().x, 0});
  return ImVec2{p.x, p.y};
}

ImVec2 InterfaceLayer::mousePixel(uint32_t windowId, int x, int y) const {
  // Window coordinates differ from drawable pixels on high-density screens.
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  int w = 0, h = 0;
  if (window != nullptr) {
    SDL_GetWindowSize(window, &w, &h);
  }
  const ImVec2 size = screen();
  // For a window 800 wide with 1600 drawable pixels sx is 2, so x = 100 becomes 200. An unknown
  // window leaves w and h at 0 and both factors at 1.
  const float sx = w > 0 ? size.x / static_cast<float>(w) : 1.0f;
  const float sy = h > 0 ? size.y / static_cast<float>(h) : 1.0f;
  return ImVec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

bool InterfaceLayer::onEvent(Engine& engine, const SDL_Event& event) {
  const float unit = scale_.pixelsPerUnit();
  auto layoutOf = [this](ImVec2 p) { return scale_.toLayout(Vec2{p.x, p.y}); };
  const bool modal = dialogs_.modal();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) {
        return true;  // the touch itself comes as a finger event
      }
      if (SDL_GetRelativeMouseMode() == SDL_TRUE && !modal) {
        return false;  // the mouse steers the view; its buttons are the game's
      }
      const ImVec2 p = mousePixel(event.button.windowID, event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button != SDL_BUTTON_LEFT) {
        return modal;
      }
      if (down) {
        // The dialogs are asked before the router, so a click they take cannot also press a widget
        // beneath.
        if (dialogs_.click(engine, p, screen(), unit)) {
          return true;
        }
        mouseDown_ = router_.down(engine, PointerRouter::kMouse, layoutOf(p));
        if (UiFocus* focus = engine.service<UiFocus>(); focus != nullptr && mouseDown_) {
          focus->clear();  // the mouse player sees no focus ring
        }
        return mouseDown_;
      }
      // The router hears of the release before modal is considered, so a held widget is let go
      // even with a dialog open.
      const bool wasOurs = router_.up(engine, PointerRouter::kMouse, layoutOf(p));
      mouseDown_ = false;
      return wasOurs || modal;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID || SDL_GetRelativeMouseMode() == SDL_TRUE) {
        return modal;
      }
      const Vec2 p = layoutOf(mousePixel(event.motion.windowID, event.motion.x, event.motion.y));
      // While the button is held, moves go to the grab even outside its widget; hover is refreshed
      // only with nothing held.
      if (mouseDown_) {
        router_.move(engine, PointerRouter::kMouse, p);
      } else if (!modal) {
        router_.hover(engine, p);
      }
      return modal;
    }
    case SDL_MOUSEWHEEL: {
      if (modal || SDL_GetRelativeMouseMode() == SDL_TRUE) {
        return modal;
      }
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // SDL reverses the sign of a flipped wheel, so -1 turns it back before the router reads the
      // direction.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return router_.wheel(engine, layoutOf(mousePixel(event.wheel.windowID, x, y)),
                           static_cast<float>(event.wheel.y) * flip);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const ImVec2 size = screen();
      // Finger positions are fractions of the window: 0.5 across 1600 pixels is 800.
      const ImVec2 p{event.tfinger.x * size.x, event.tfinger.y * size.y};
      const int64_t finger = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN) {
        if (!dialogs_.click(engine, p, size, unit)) {
          router_.down(engine, finger, layoutOf(p));
        }
      } else if (event.type == SDL_FINGERMOTION) {
        router_.move(engine, finger, layoutOf(p));
      } else {
        router_.up(engine, finger, layoutOf(p));
      }
      return true;
    }
    case SDL_KEYDOWN:
      if (modal) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE) {
          dialogs_.close(engine);
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
          dialogs_.confirm(engine);
        }
      }
      return modal;
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return modal;
    case SDL_CONTROLLERBUTTONDOWN:
      if (modal) {
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
          dialogs_.confirm(engine);
        } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
          dialogs_.close(engine);
        }
      }
      return modal;
    case SDL_WINDOWEVENT:
      // The release may happen outside this window and go unreported, so every hold is dropped
      // now. The event itself is still passed on.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        router_.cancelAll();
        mouseDown_ = false;
      }
      return false;
    default:
      return false;
  }
}

void InterfaceLayer::beforeFrame(Engine& engine, const WindowFrame& frame) {
  const RenderWorld* world = engine.service<RenderWorld>();
  const float hud = world != nullptr ? world->windowSettings().hudScale : WindowSettings{}.hudScale;
  scale_ =
      InterfaceScale(Vec2{static_cast<float>(frame.width), static_cast<float>(frame.height)}, hud);
  if (UiService* ui = engine.service<UiService>();
      ui != nullptr && ui->screenSize() != scale_.layoutSize()) {
    ui->setScreenSize(scale_.layoutSize());
  }
  const bool wasModal = dialogs_.modal();
  dialogs_.update(engine, engine.time().unscaledDeltaTime);
  // Only the step from closed to open cancels the holds; later frames of the same dialog have
  // nothing new to drop.
  if (dialogs_.modal() && !wasModal) {
    router_.cancelAll();  // the screen is the host's now
    mouseDown_ = false;
  }
}

void InterfaceLayer::draw(Engine& engine, const WindowFrame& frame) {
  ImGui::SetCurrentContext(context_);
  if (!backendReady_) {
    return;
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2{static_cast<float>(frame.width), static_cast<float>(frame.height)};
  // ImGui requires a positive time step, so a frame of 0 seconds is passed as 0.0001.
  io.DeltaTime = std::max(engine.time().unscaledDeltaTime, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  // A captured mouse points at nothing on the screen.
  const bool captured = SDL_GetRelativeMouseMode() == SDL_TRUE;
  const UiFocus* focus = engine.service<UiFocus>();
  const PointerLooks looks{captured ? nullptr : router_.hovered(), router_.pressed(),
                           focus == nullptr ? nullptr : focus->shown()};
  // ImGui renders the background list beneath the foreground list, which is what keeps the dialogs
  // above every canvas.
  drawer_.draw(engine, *ImGui::GetBackgroundDrawList(), scale_, looks);
  dialogs_.draw(*ImGui::GetForegroundDrawList(), fonts_, io.DisplaySize, scale_.pixelsPerUnit());
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rl
