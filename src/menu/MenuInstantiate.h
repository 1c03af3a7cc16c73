#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// Places one copy of a menu template in the scene when the scene starts.
class MenuInstantiate : public Component {
 public:
  static constexpr const char* kTypeName = "MenuInstantiate";

  /// The template copied.
  Ref<SceneObject> Menu;

  template <class V>
  void fields(V& v) {
    v("Menu", Menu);
  }

  void start() override;
};

}  // namespace rl
