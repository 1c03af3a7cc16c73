/*
 * Loads state machine descriptions from JSON and caches them by name. Both get(), which reads from
 * the folder, and define(), which takes text, go through parse() and store their result in
 * loaded_.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/NamedJsonFile.h"
#include "platform/core/Log.h"

namespace rl {

std::shared_ptr<const AnimatorController> AnimatorControllers::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    return it->second;
  }
  std::shared_ptr<const AnimatorController> controller;
  Json j;
  std::string file;
  if (readNamedJsonFile(folder_, "animator controller", name, j, file)) {
    controller = parse(name, j, file);
  }
  // A missing controller is remembered too, so it is reported once.
  loaded_[std::string(name)] = controller;
  return controller;
}

bool AnimatorControllers::define(std::string_view name, std::string_view jsonText) {
  Json j;
  std::string why;
  if (!parseJson(jsonText, j, why)) {
    Log::warning("animator controller \"{}\": {}", name, why);
    return false;
  }
  auto controller = parse(name, j, std::string(name));
  if (!controller) {
    return false;
  }
  // Replaces an earlier entry of that name. Animators already built keep the controller they hold,
  // and bad text returns before this point, leaving the old entry in place.
  loaded_[std::string(name)] = controller;
  return true;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::parse(std::string_view name,
                                                                     const Json& j,
                                                                     const std::string& label) {
  auto controller = std::make_shared<AnimatorController>();
  ReadContext ctx;
  ctx.file = label;
  // A failed read may leave the controller half filled, so it is dropped and null returned.
  if (!readJson(j, *controller, ctx)) {
    Log::warning("animator controller \"{}\": {}", name, ctx.error());
    return nullptr;
  }
  return controller;
}

}  // namespace rl
