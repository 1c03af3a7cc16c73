#include "menu/MenuInstantiate.h"

namespace rl {

void MenuInstantiate::start() {}

}  // namespace rl
