/*
 * Keeps the list of scenes and swaps the active one. A load first parses and builds its objects in
 * a SceneBuilder, and in this class only activate replaces the active scene, so a failure before
 * that step leaves active_ as it was. loadNow does it all in one go, while loadSceneAsync parses
 * at once and leaves the building to afterFrame, a batch per frame. A loadScene call inside a
 * frame also waits for afterFrame. readIndex must have succeeded before scenes can be loaded by
 * number or name.
 */
#include "platform/core/SceneManager.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/detail/EngineCore.h"
#include "platform/data/SceneBuilder.h"

namespace rl {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::readIndex() {
  const auto file = engine_.dataRoot() / "scenes" / "index.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("scenes/index.json: cannot open {}", file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json doc;
  std::string why;
  if (!parseJson(text.str(), doc, why)) {
    Log::error("scenes/index.json: {}", why);
    return false;
  }
  auto it = doc.find("scenes");
  if (!doc.is_object() || it == doc.end() || !it->is_array()) {
    Log::error("scenes/index.json: expected {{\"scenes\": [names…]}}");
    return false;
  }
  std::vector<std::string> names;
  for (const Json& n : *it) {
    // Names become file names in fileOf, so a slash or backslash, which could lead into another
    // folder, is refused.
    if (!n.is_string() || n.get<std::string>().empty() ||
        n.get<std::string>().find_first_of("/\\") != std::string::npos) {
      Log::error("scenes/index.json: scene {} is not a plain scene name", names.size());
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  // Replaced only once every entry has passed, so a bad index leaves the earlier list in place.
  names_ = std::move(names);
  return true;
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string SceneManager::sceneName(int buildIndex) const {
  return validIndex(buildIndex) ? names_[static_cast<size_t>(buildIndex)] : std::string();
}

bool SceneManager::validIndex(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < sceneCount();
}

std::string SceneManager::fileOf(int buildIndex) const {
  return "scenes/" + sceneName(buildIndex) + ".json";
}

bool SceneManager::loadScene(int buildIndex) {
  if (!validIndex(buildIndex)) {
    Log::error("load scene {}: no scene with that build number ({} listed)", buildIndex,
               sceneCount());
    return false;
  }
  if (engine_.inFrame()) {
    // One request is kept: a second call in the same frame replaces the first. True here means
    // queued, not loaded.
    pendingLoad_ = buildIndex;
    return true;
  }
  return loadNow(buildIndex);
}

bool SceneManager::loadScene(std::string_view name) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("load scene \"{}\": no scene of that name", name);
    return false;
  }
  return loadScene(index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  if (!validIndex(buildIndex)) {
    Log::error("load scene {}: no scene with that build number ({} listed)", buildIndex,
               sceneCount());
    op->failed_ = op->done_ = true;
    return op;
  }
  op->builder_ =
      std::make_unique<SceneBuilder>(engine_, fileOf(buildIndex), SceneBuilder::Kind::Scene);
  // A parse failure comes back as an operation that is already done, so callers must test failed()
  // as well as isDone().
  if (!op->builder_->parseFile(engine_.dataRoot() / fileOf(buildIndex))) {
    op->failed_ = op->done_ = true;
    op->builder_.reset();
    return op;
  }
  async_ = op;
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
  return loadSceneAsync(buildIndexOf(name));
}

bool SceneManager::loadNow(int buildIndex) {
  SceneBuilder builder(engine_, fileOf(buildIndex), SceneBuilder::Kind::Scene);
  if (!builder.parseFile(engine_.dataRoot() / fileOf(buildIndex)) || !builder.finish()) {
    return false;
  }
  return activate(builder, buildIndex, fileOf(buildIndex));
}

bool SceneManager::loadSceneText(std::string_view label, std::string_view jsonText,
                                 int buildIndex) {
  SceneBuilder builder(engine_, std::string(label), SceneBuilder::Kind::Scene);
  if (!builder.parseText(jsonText) || !builder.finish()) {
    return false;
  }
  return activate(builder, buildIndex, std::string(label));
}

// Services hear of the unloading while the old objects and active_ still exist. Those objects go
// before the new ones are adopted, and active_ is filled in between, so services told of the load
// read the new scene. When the builder has no scene name the listed one is used, which is empty
// for a buildIndex of -1.
bool SceneManager::activate(SceneBuilder& builder, int buildIndex, const std::string& file) {
  for (EngineService* s : engine_.services()) {
    s->onSceneUnloading(engine_, active_);
  }
  detail::coreOf(engine_).destroySceneObjects();
  active_ = Scene{};
  active_.name = builder.sceneName().empty() ? sceneName(buildIndex) : builder.sceneName();
  active_.buildIndex = buildIndex;
  active_.file = file;
  active_.settings = builder.takeSettings();
  engine_.time().timeSinceLevelLoad = 0;
  detail::coreOf(engine_).adopt(builder.take());
  for (EngineService* s : engine_.services()) {
    s->onSceneLoaded(engine_, active_);
  }
  return true;
}

void SceneManager::afterFrame() {
  if (async_) {
    auto op = async_;
    SceneBuilder& b = *op->builder_;
    if (!b.buildSome(objectsPerFrame)) {
      op->failed_ = op->done_ = true;
      async_.reset();
    } else if (!b.built()) {
      // Building fills only the first 0.9, so a builder half way through reports 0.45; 1 is kept
      // for a scene in place.
      op->progress_ = 0.9f * b.progress();
    } else if (!b.finish()) {
      op->failed_ = op->done_ = true;
      async_.reset();
    } else {
      activate(b, op->buildIndex_, fileOf(op->buildIndex_));
      op->progress_ = 1.0f;
      op->done_ = true;
      op->builder_.reset();
      async_.reset();
    }
  }
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before loading, so that a request queued while the new scene is being activated is
    // not wiped.
    pendingLoad_ = -1;
    loadNow(index);
  }
}

}  // namespace rl
