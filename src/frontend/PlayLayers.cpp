/*
 * Builds the player's layers and hands them to the window in the order events and drawing go
 * through them. One binding editor is shared by the capture layer and the device layer, and the
 * device layer also asks the interface whether a dialog is open.
 */
#include "frontend/PlayLayers.h"

#include <memory>
#include <string>

#include "frontend/GameWindow.h"
#include "frontend/audio/SoundLayer.h"
#include "frontend/input/BindingCaptureLayer.h"
#include "frontend/input/Bindings.h"
#include "frontend/input/DeviceLayer.h"
#include "frontend/render/SceneDrawer.h"
#include "frontend/ui/InterfaceLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace rl {

void addPlayLayers(GameWindow& window, Engine& engine, const std::filesystem::path& saveDir) {
  const std::filesystem::path folder = saveDir.empty() ? Prefs::defaultSaveDir() : saveDir;
  auto editor = std::make_shared<BindingEditor>(Bindings::loadGame(engine.dataRoot()),
                                                Bindings::load(engine.dataRoot(), folder));
  window.addLayer(std::make_unique<BindingCaptureLayer>(editor));
  std::string why;
  std::unique_ptr<InterfaceLayer> ui = InterfaceLayer::create(engine, why);
  // Taken before the move below empties `ui`; the window then owns the layer, and this stays null
  // when none was made.
  const InterfaceLayer* interface = ui.get();
  if (ui) {
    window.sceneDrawer().setTextFont(ui->textFont());
    window.addLayer(std::move(ui));
  } else {
    Log::warning("{}; the interface is not drawn", why);
  }
  // The pointer is captured by value; without an interface the answer is false, as no dialog can
  // be open.
  window.addLayer(std::make_unique<DeviceLayer>(
      editor, [interface] { return interface != nullptr && interface->dialogOpen(); }));
  window.addLayer(std::make_unique<SoundLayer>(engine.dataRoot()));
}

}  // namespace rl
