/*
 * Turns template names into object trees, parsing each at most once while loads succeed. A miss in
 * roots_ runs a SceneBuilder through parse, finish and take; objects_ then owns the whole tree
 * while roots_ only points at its top object. A failed load stores nothing, so the next get reads
 * the file again.
 */
#include "platform/data/TemplateStore.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/SceneBuilder.h"

namespace rl {

TemplateStore::~TemplateStore() = default;

SceneObject* TemplateStore::get(std::string_view name) {
  auto it = roots_.find(name);
  if (it != roots_.end()) {
    return it->second;
  }
  // The name becomes part of a file path below, so slashes and ".." are refused.
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    Log::error("template \"{}\": not a template name", name);
    return nullptr;
  }
  const std::filesystem::path file =
      engine_.dataRoot() / "templates" / (std::string(name) + ".json");
  SceneBuilder builder(engine_, "templates/" + std::string(name) + ".json",
                       SceneBuilder::Kind::Template);
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    Log::error("template \"{}\" refers to itself through other templates", name);
    return nullptr;
  }
  loading_.emplace_back(name);
  const bool ok = builder.parseFile(file) && builder.finish();
  // Popped on failure too, or a later retry would be taken for a loop.
  loading_.pop_back();
  if (!ok) {
    return nullptr;
  }
  // Read before take(), which ends the validity of tops(); moving the owners leaves the object's
  // address unchanged.
  SceneObject* root = builder.tops().front();
  for (auto& o : builder.take()) {
    o->isTemplate_ = true;
    objects_.push_back(std::move(o));
  }
  roots_.emplace(std::string(name), root);
  return root;
}

SceneObject* TemplateStore::get(std::string_view name, std::string& whyNot) {
  std::vector<LogLine> lines;
  SceneObject* root = nullptr;
  {
    LogCapture quiet;
    root = get(name);
    // Copied out while the capture lives: on success the lines are logged after it, on failure
    // only the first becomes whyNot.
    lines = quiet.lines();
  }
  if (root == nullptr) {
    whyNot = lines.empty() ? "" : lines.front().text;
  } else {
    for (const LogLine& line : lines) {
      Log::write(line.level, line.text);
    }
  }
  return root;
}

bool TemplateStore::define(std::string_view name, std::string_view jsonText) {
  SceneBuilder builder(engine_, "template " + std::string(name), SceneBuilder::Kind::Template);
  if (!builder.parseText(jsonText) || !builder.finish()) {
    return false;
  }
  SceneObject* root = builder.tops().front();
  for (auto& o : builder.take()) {
    o->isTemplate_ = true;
    objects_.push_back(std::move(o));
  }
  // Redefining a name swaps the pointer only; the former tree stays in objects_, so pointers to it
  // remain valid.
  roots_[std::string(name)] = root;
  return true;
}

}  // namespace rl
