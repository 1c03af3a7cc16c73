#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class Engine;
class SceneObject;

/// Object trees loaded from data/templates/NAME.json, kept for copying (spawning, or
/// placing in a scene). Templates are never alive themselves. Scene data names one as
/// "#NAME" (or "#NAME/child/path" for a part of it).
class TemplateStore {
 public:
  explicit TemplateStore(Engine& engine) : engine_(engine) {}
  ~TemplateStore();

  /// The template's root, loading it on first use; null (logged) when it cannot be read.
  SceneObject* get(std::string_view name);
  /// As get, but a failure is not logged: `whyNot` receives the reason, so that a scene
  /// placing the template can report it in its own line.
  SceneObject* get(std::string_view name, std::string& whyNot);
  /// Defines a template from JSON text (tests, tools). False (logged) on bad data.
  bool define(std::string_view name, std::string_view jsonText);
  bool has(std::string_view name) const { return roots_.find(name) != roots_.end(); }

 private:
  Engine& engine_;
  std::map<std::string, SceneObject*, std::less<>> roots_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::string> loading_;  // guards against templates naming each other in a loop
};

}  // namespace rl
