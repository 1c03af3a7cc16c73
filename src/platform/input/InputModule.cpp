/*
 * Registers the two touch-control component types and adds the input and desktop settings
 * services, with Input receiving the platform name from the options.
 */
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/input/DesktopSettings.h"
#include "platform/input/Input.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"

namespace rl {

void installInput(Engine& engine, const PlatformOptions& options) {
  engine.registry().add<TouchButton>();
  engine.registry().add<TouchJoystick>();
  engine.addService<Input>(options.platformName);
  engine.addService<DesktopSettings>();
}

}  // namespace rl
