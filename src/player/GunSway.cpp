#include "player/GunSway.h"

namespace rl {

void GunSway::start() {}
void GunSway::update() {}

}  // namespace rl
