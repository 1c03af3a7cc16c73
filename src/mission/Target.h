#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// One target area: its enemy group, shown when the area's turn comes, and the kills
/// counted while it was the current area.
struct GP_TargetArea {
  std::vector<Ref<SceneObject>> Enemyies;
  int killEnemy = 0;

  template <class V>
  void fields(V& v) {
    v("Enemyies", Enemyies);
    v("killEnemy", killEnemy);
  }
};

/// The mission's target areas on "GP_Manager", cleared one after another: only the current
/// area's enemies are in the level, and once as many kills as it lists enemies have been
/// made, the next area's enemies appear. Every kill counts for the current area, wherever
/// the dead enemy stood. The mission manager tells it after every kill.
class Target : public Component {
 public:
  static constexpr const char* kTypeName = "Target";

  std::vector<GP_TargetArea> GPTargetArea;
  int TotalArea = 0;
  /// The area being fought, counted from 0; TotalArea once every area is cleared.
  int currentArea = 0;

  template <class V>
  void fields(V& v) {
    v("GPTargetArea", GPTargetArea);
    v("TotalArea", TotalArea);
    v("currentArea", currentArea);
  }

  template <class M>
  static void methods(M& m) {
    m("checkClearArea", &Target::checkClearArea);
  }

  /// Shows the first area's enemies and hides every other area's.
  void start() override;

  /// One kill, counted for the current area; a cleared area brings out the next.
  void checkClearArea();

 private:
  void showArea(int area, bool shown);
};

}  // namespace rl
