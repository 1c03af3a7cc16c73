#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

namespace rl {

class AllMissionInfo;
class SceneLoadOperation;

/// The menu's mission loader: records the chosen mission in the game state record (its
/// number, its task and name as catalogue keys, the kills it asks for) and loads its scene
/// over the coming frames behind a progress bar.
class Loading : public Component {
 public:
  static constexpr const char* kTypeName = "Loading";

  /// The running scene load.
  std::shared_ptr<SceneLoadOperation> async;
  /// A load is running.
  bool is_open_scene = false;
  /// The mission catalogue.
  Ref<AllMissionInfo> info;
  /// The level list's progress bars, entry n − 1 for mission n, when the level list hands
  /// them over; a mission without one loads behind `loadingPanel`'s `loadingSlider`.
  std::vector<Ref<Slider>> levelSliders;
  Ref<SceneObject> loadingPanel;
  Ref<Slider> loadingSlider;

  template <class V>
  void fields(V& v) {
    v("is_open_scene", is_open_scene);
    v("info", info);
    v("levelSliders", levelSliders);
    v("loadingPanel", loadingPanel);
    v("loadingSlider", loadingSlider);
  }

  template <class M>
  static void methods(M& m) {
    m("LoadLevel", &Loading::LoadLevel);
  }

  /// Loads mission `levelname` (1 for the first). A mission the scene index or the
  /// catalogue does not have is one log line and nothing changes.
  void LoadLevel(int levelname);
  /// The progress bar follows the load.
  void update() override;
};

}  // namespace rl
