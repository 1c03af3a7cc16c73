#include "mission/Target.h"

namespace rl {

void Target::checkClearArea() {
  ++checks_;
}

}  // namespace rl
