#pragma once

#include "platform/core/Component.h"

namespace rl {

/// Buttons that open the host's game menu, more-games page and rating page.
class My : public Component {
 public:
  static constexpr const char* kTypeName = "My";

  template <class M>
  static void methods(M& m) {
    m("OnGameMEnu", &My::OnGameMEnu);
    m("OnGengDuo", &My::OnGengDuo);
    m("OnGood", &My::OnGood);
  }

  void OnGameMEnu();
  void OnGengDuo();
  void OnGood();
};

}  // namespace rl
