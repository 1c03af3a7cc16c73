#include "platform/anim/AnimatorController.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rl {

namespace {

// Controller names become file names: plain names only, nothing that leaves the folder.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllers::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    return it->second;
  }
  std::shared_ptr<const AnimatorController> controller;
  if (!isPlainName(name)) {
    Log::warning("animator controller \"{}\": not a plain name; refused", name);
  } else {
    const auto file = folder_ / fmt::format("{}.json", name);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Log::warning("animator controller \"{}\": {} cannot be read", name, file.string());
    } else {
      std::stringstream text;
      text << in.rdbuf();
      Json j;
      std::string why;
      if (!parseJson(text.str(), j, why)) {
        Log::warning("animator controller {}: {}", file.string(), why);
      } else {
        controller = parse(name, j, file.string());
      }
    }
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
  loaded_[std::string(name)] = controller;
  return true;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::parse(std::string_view name,
                                                                     const Json& j,
                                                                     const std::string& label) {
  auto controller = std::make_shared<AnimatorController>();
  ReadContext ctx;
  ctx.file = label;
  if (!readJson(j, *controller, ctx)) {
    Log::warning("animator controller \"{}\": {}", name, ctx.error());
    return nullptr;
  }
  return controller;
}

}  // namespace rl
