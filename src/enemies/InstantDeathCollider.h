#pragma once

#include "platform/core/Component.h"

namespace rl {

class Collider;

/// A trigger volume of certain death (a chasm, a pit under the level): the player falling
/// in dies at once; any other body that falls in is switched off.
class InstantDeathCollider : public Component {
 public:
  static constexpr const char* kTypeName = "InstantDeathCollider";

  template <class V>
  void fields(V& /*v*/) {}

  void onTriggerEnter(Collider& other) override;
};

}  // namespace rl
