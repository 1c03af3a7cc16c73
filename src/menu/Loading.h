#pragma once

#include <memory>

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
  /// A mission loads behind its own entry's progress bar on the mission list (the menu
  /// controller on this object builds them); one without loads behind `loadingPanel`'s
  /// `loadingSlider`.
  Ref<SceneObject> loadingPanel;
  Ref<Slider> loadingSlider;

  template <class V>
  void fields(V& v) {
    v("is_open_scene", is_open_scene);
    v("info", info);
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

 private:
  /// The bar mission `levelname` loads behind.
  Ref<Slider> missionBar(int levelname) const;
};

}  // namespace rl
