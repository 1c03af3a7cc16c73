#pragma once

#include "platform/core/Component.h"

namespace rl {

/// The mission's target areas, cleared one after another. The mission manager tells it
/// after every kill.
class Target : public Component {
 public:
  static constexpr const char* kTypeName = "Target";

  template <class M>
  static void methods(M& m) {
    m("checkClearArea", &Target::checkClearArea);
  }

  /// Kill checks against the current area; times checked so far, for the areas to come.
  void checkClearArea();
  int checks() const { return checks_; }

 private:
  int checks_ = 0;
};

}  // namespace rl
