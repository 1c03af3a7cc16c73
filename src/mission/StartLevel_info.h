#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

/// The mission-start switch: a mission entered from the menu or by next mission opens
/// with its briefing (the intro first for the first two missions), a replayed one only
/// with the reminder of its task.
class StartLevel_info : public Component {
 public:
  static constexpr const char* kTypeName = "StartLevel_info";

  /// The first missions' intro (an object with an `Info`).
  Ref<SceneObject> Level_One_info;
  /// The briefing of the other missions.
  Ref<SceneObject> other_level_info;
  /// Shown after a replay (and by the briefing's end), when set.
  Ref<SceneObject> FlyingCamera;
  /// Missions up to this number open with the intro.
  int introMissions = 2;
  /// Seconds after the start before the intro begins.
  float introDelay = 0.05f;

  template <class V>
  void fields(V& v) {
    v("Level_One_info", Level_One_info);
    v("other_level_info", other_level_info);
    v("FlyingCamera", FlyingCamera);
    v("introMissions", introMissions);
    v("introDelay", introDelay);
  }

  template <class M>
  static void methods(M& m) {
    m("leveloneinfo", &StartLevel_info::leveloneinfo);
  }

  void start() override;
  /// Starts the intro on `Level_One_info`.
  void leveloneinfo();
};

}  // namespace rl
