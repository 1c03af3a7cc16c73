#include "player/FPSRigidBodyWalker.h"

namespace rl {}  // namespace rl
