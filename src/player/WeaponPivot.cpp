#include "player/WeaponPivot.h"

namespace rl {

void WeaponPivot::update() {}
void WeaponPivot::PlayAnim() {}
void WeaponPivot::PlayJumpAnim() {}
void WeaponPivot::PlayLandAnim() {}
void WeaponPivot::ToggleDeadzoneZooming() {}
void WeaponPivot::ToggleSwayLeadingMode() {}

}  // namespace rl
