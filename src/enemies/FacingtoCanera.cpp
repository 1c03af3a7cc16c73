#include "enemies/FacingtoCanera.h"

namespace rl {

void FacingtoCanera::lateUpdate() {}
void FacingtoCanera::powerbarset(float /*f_hitpoint*/) {}

}  // namespace rl
