#pragma once

#include <string>

#include "platform/core/Component.h"

namespace rl {

/// Where the level's preparation puts what it combines.
enum class CombineState { CombineToScene = 0, CombineToPrefab = 1 };

/// Settings of the level's preparation step; nothing in the game reads them during play.
class LevelOptimizer : public Component {
 public:
  static constexpr const char* kTypeName = "LevelOptimizer";

  bool GroupingWithoutCombine = false;
  bool SuperOptimization = false;
  CombineState combineState = CombineState::CombineToScene;
  std::string folderPatch = "Assets/";

  template <class V>
  void fields(V& v) {
    v("GroupingWithoutCombine", GroupingWithoutCombine);
    v("SuperOptimization", SuperOptimization);
    v("combineState", combineState);
    v("folderPatch", folderPatch);
  }
};

}  // namespace rl
