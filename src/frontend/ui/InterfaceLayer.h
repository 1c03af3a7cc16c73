#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/FrontendLayer.h"
#include "frontend/host/HostDialogs.h"
#include "frontend/render/SceneDrawer.h"
#include "frontend/render/TextureCache.h"
#include "frontend/ui/CanvasDrawer.h"
#include "frontend/ui/InterfaceScale.h"
#include "frontend/ui/PointerRouter.h"
#include "frontend/ui/UiFonts.h"

struct ImGuiContext;

namespace rl {

/// The interface over the 3-D world: every active canvas drawn through Dear ImGui's draw
/// lists (no ImGui windows), the simulated host's screens over it, and the mouse's clicks
/// and the fingers' touches brought to both. It tells the UI service the layout size for
/// the window (`InterfaceScale`, with the window settings' HUD scale) each frame.
///
/// Events: while a host screen is up it takes every click, touch and key (Escape or the
/// pad's B closes, Return or the pad's A confirms). Otherwise a click or touch that lands
/// on a widget, touch control or picture that catches taps is the interface's; the rest go
/// on to the devices. While the mouse is captured for looking, its clicks are not the
/// interface's.
class InterfaceLayer : public FrontendLayer {
 public:
  /// Readies ImGui's OpenGL drawing (the window's context must be current) and the fonts
  /// for the data under `engine.dataRoot()`. Null, with the reason in `why`, when the
  /// driver refuses.
  static std::unique_ptr<InterfaceLayer> create(Engine& engine, std::string& why);
  ~InterfaceLayer() override;
  InterfaceLayer(const InterfaceLayer&) = delete;
  InterfaceLayer& operator=(const InterfaceLayer&) = delete;

  bool onEvent(Engine& engine, const SDL_Event& event) override;
  void beforeFrame(Engine& engine, const WindowFrame& frame) override;
  void draw(Engine& engine, const WindowFrame& frame) override;
  /// ImGui's shaders, buffers and font atlas and the sprites go with a lost context and
  /// are made again on the new one.
  void releaseGraphics() override;
  bool restoreGraphics(Engine& engine, std::string& why) override;

  /// The interface's font atlas for the world's 3-D texts; valid while this layer lives.
  TextFont textFont() const;

  /// A host screen takes the pointer and the keys.
  bool dialogOpen() const { return dialogs_.modal(); }

 private:
  explicit InterfaceLayer(Engine& engine);
  /// A mouse position (window coordinates) as drawable pixels.
  ImVec2 mousePixel(uint32_t windowId, int x, int y) const;
  ImVec2 screen() const;

  ImGuiContext* context_ = nullptr;
  bool backendReady_ = false;
  UiFonts fonts_;
  TextureCache sprites_{TextureCache::Use::Sprite};
  CanvasDrawer drawer_;
  PointerRouter router_;
  HostDialogs dialogs_;
  InterfaceScale scale_;
  bool mouseDown_ = false;
};

}  // namespace rl
