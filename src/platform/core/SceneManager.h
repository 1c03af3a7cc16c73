#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace rl {

class Engine;
class SceneBuilder;

/// Progress of a scene being loaded over several frames.
class SceneLoadOperation {
 public:
  /// 0..1; 1 once the new scene is in place.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int buildIndex_ = -1;
  std::unique_ptr<SceneBuilder> builder_;
};

/// The scenes of the game, listed in data/scenes/index.json by build number (0 the menu,
/// n mission n) as {"scenes": ["Menu", "Mission1", …]}, each in data/scenes/NAME.json.
/// Loading replaces every object of the active scene except those kept across scenes;
/// a load that fails leaves the active scene as it was.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Reads the scene list; false (logged) when it is missing or malformed.
  bool readIndex();
  int sceneCount() const { return static_cast<int>(names_.size()); }
  /// Build number of a scene name, or -1.
  int buildIndexOf(std::string_view name) const;
  std::string sceneName(int buildIndex) const;

  /// Loads at once, or at the end of the frame when called during one. Returns false
  /// (logged) for an unknown scene, or when a load done at once failed.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  /// Loads over the coming frames; `objectsPerFrame` objects are built each frame.
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
  std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
  /// Loads scene JSON not listed in the index (tests, tools), at once.
  bool loadSceneText(std::string_view label, std::string_view jsonText, int buildIndex = -1);

  const Scene& activeScene() const { return active_; }
  /// Objects built per frame by an asynchronous load.
  size_t objectsPerFrame = 200;

  /// Called by the engine after each frame: carries out pending loads.
  void afterFrame();

 private:
  bool validIndex(int buildIndex) const;
  std::string fileOf(int buildIndex) const;
  bool loadNow(int buildIndex);
  bool activate(SceneBuilder& builder, int buildIndex, const std::string& file);

  Engine& engine_;
  std::vector<std::string> names_;
  Scene active_;
  int pendingLoad_ = -1;
  std::shared_ptr<SceneLoadOperation> async_;
};

}  // namespace rl
