#include "player/Footsteps.h"

namespace rl {}  // namespace rl
