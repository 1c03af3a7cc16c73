#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// Ammunition lying in the level (tag "Usable"): the player collects it by looking at it,
/// which removes it. It serves once.
class AmmoPickup : public Component {
 public:
  static constexpr const char* kTypeName = "AmmoPickup";

  template <class M>
  static void methods(M& m) {
    m("PickUpItem", &AmmoPickup::PickUpItemFor);
  }

  /// Hands the ammunition over and removes the pick-up.
  void PickUpItem();
  /// The "PickUpItem" message, which names the player object; the rounds go to the
  /// weapons the player carries, so the name is not needed.
  void PickUpItemFor(std::string /*playerPath*/) { PickUpItem(); }

  bool used() const { return used_; }

 private:
  /// Where the rounds go into the carried weapons; the weapons bring their magazines, so
  /// for now the pick-up is only taken away.
  void handOverAmmunition();

  bool used_ = false;
};

}  // namespace rl
