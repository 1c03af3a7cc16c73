/*
 * Registers the UI component types with the engine's registry, then adds the services that handle
 * taps, tweens and keyboard focus.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiService.h"

namespace rl {

void installUi(Engine& engine, const PlatformOptions& options) {
  (void)options;
  ComponentRegistry& registry = engine.registry();
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<Text>();
  registry.add<Image>();
  registry.add<Button>();
  registry.add<Toggle>();
  registry.add<Slider>();
  registry.add<PanelSlide>();
  registry.add<ScrollList>();
  // UiFocus asks the engine for UiService at each call instead of keeping a pointer, so it needs
  // that service when it is used, not when it is constructed.
  engine.addService<UiService>(engine);
  engine.addService<Tweens>(engine);
  engine.addService<UiFocus>(engine);
}

}  // namespace rl
