#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/FieldCodecs.h"

namespace rl {

class Engine;
class SceneObject;

/// Builds scene objects from scene or template JSON, in steps so that a large scene can
/// load over several frames. Nothing it builds is alive until the caller adopts it, so a
/// bad file fails as a whole: the first fault is logged as one line naming the file, the
/// object's path and the field.
///
/// Scene file: {"name": "...", "settings": {...}, "objects": [OBJECT, ...]}
/// Template file: OBJECT
/// OBJECT: {"name", "tag", "layer", "active", "keepAcrossScenes", "position",
///          "rotation" (Euler degrees), "scale",
///          "components": [{"type": "T", "enabled": true, "fields": {...}}],
///          "children": [OBJECT, ...]}
///   or a placed template: {"template": "NAME", ...any of the above as overrides;
///          "components" entries change fields of the copy's component of that type
///          or add one}
/// References are object paths: "/Top/Child" in the same file (or an object kept from
/// an earlier scene), "#Template" or "#Template/child" for templates.
class SceneBuilder {
 public:
  enum class Kind { Scene, Template };

  SceneBuilder(Engine& engine, std::string label, Kind kind);
  ~SceneBuilder();

  bool parseFile(const std::filesystem::path& file);
  bool parseText(std::string_view text);

  /// Builds up to `maxObjects` more objects. False once a fault was found.
  bool buildSome(size_t maxObjects);
  bool built() const { return nextRoot_ >= rootDocs_.size(); }
  /// Resolves references and checks bindings; false (logged) on the first fault.
  bool finish();
  /// Share of the objects built, 0..1.
  float progress() const;

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }
  const Json& settings() const { return settings_; }
  /// The settings block, passed to the caller (settings() is empty afterwards).
  Json takeSettings() { return std::exchange(settings_, Json::object()); }

  /// The built objects, parents before children; ownership passes to the caller.
  std::vector<std::unique_ptr<SceneObject>> take();
  /// Top-level objects built (valid until take()).
  const std::vector<SceneObject*>& tops() const { return tops_; }

 private:
  /// Builds the `index`th object of its parent's "children" (or of the scene's "objects").
  SceneObject* buildObject(const Json& doc, SceneObject* parent, const std::string& parentPath,
                           size_t index);
  bool applyObjectKeys(const Json& doc, SceneObject& object, const std::string& path, bool placed);
  bool applyComponents(const Json& list, SceneObject& object, const std::string& path, bool placed);
  SceneObject* resolve(const std::string& path);
  // Every fault is worded by the reading context, so each message names the file, object
  // and field the same way; these record it there and log it once. False, for returning.
  bool fail(const std::string& message);      // the file as a whole
  bool failHere(const std::string& message);  // the object and field being read
  bool failAt(const std::string& where, const std::string& message);  // a place noted earlier
  bool reportFailure();  // the context's error, recorded by whatever read a field
  size_t countObjects(const Json& doc);
  static size_t treeSize(const SceneObject& root);

  Engine& engine_;
  std::string label_;
  Kind kind_;
  Json doc_;
  Json settings_ = Json::object();
  std::string sceneName_;
  std::vector<const Json*> rootDocs_;
  size_t nextRoot_ = 0;
  size_t totalObjects_ = 0;
  size_t builtObjects_ = 0;
  ReadContext ctx_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> tops_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace rl
