#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// The headless demo's witness: counts its updates and, once a second of game time,
/// reports what the scene is doing.
class DemoTicker : public Component {
 public:
  static constexpr const char* kTypeName = "DemoTicker";

  /// Seconds between reports.
  float interval = 1.0f;
  std::string label = "demo";
  int updates = 0;

  template <class V>
  void fields(V& v) {
    v("interval", interval);
    v("label", label);
  }
  template <class M>
  static void methods(M& m) {
    m("Report", &DemoTicker::Report);
  }

  void start() override;
  void update() override { ++updates; }
  void Report();

 private:
  Sequence reportEachInterval();
};

}  // namespace rl
