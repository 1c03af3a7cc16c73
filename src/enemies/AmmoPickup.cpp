#include "enemies/AmmoPickup.h"

#include "platform/core/Engine.h"

namespace rl {

void AmmoPickup::PickUpItem() {
  if (used_) {
    return;
  }
  used_ = true;
  handOverAmmunition();
  engine().destroy(object());
}

void AmmoPickup::handOverAmmunition() {}

}  // namespace rl
