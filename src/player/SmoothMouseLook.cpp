#include "player/SmoothMouseLook.h"

namespace rl {}  // namespace rl
