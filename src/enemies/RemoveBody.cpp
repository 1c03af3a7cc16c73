#include "enemies/RemoveBody.h"

namespace rl {

void RemoveBody::onEnable() {}
void RemoveBody::fixedUpdate() {}

}  // namespace rl
