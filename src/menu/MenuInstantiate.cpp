/*
 * Hands the Menu template to the engine to spawn once, when the component starts.
 */
#include "menu/MenuInstantiate.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {

void MenuInstantiate::start() {
  if (!Menu) {
    Log::warning("MenuInstantiate on {}: no Menu template to place", object().path());
    return;
  }
  engine().spawn(*Menu);
}

}  // namespace rl
