/*
 * Converts between a clip's name in scene data and the shared clip held by the audio service. The
 * name is looked up while the data is read, so the clips must be loaded before that.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rl {

bool readJson(const Json& j, AudioClipPtr& out, ReadContext& ctx) {
  // Cleared first, so neither a failure nor an unknown name leaves an earlier clip behind.
  out.reset();
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    return true;
  }
  if (!j.is_string()) {
    ctx.failHere("expected an audio clip name such as \"rifle_shot\"");
    return false;
  }
  const std::string name = j.get<std::string>();
  Audio* audio = ctx.engine != nullptr ? ctx.engine->service<Audio>() : nullptr;
  if (audio != nullptr) {
    out = audio->clips().find(name);
  }
  // Bad data is not fatal: the scene loads and this sound is skipped.
  if (!out) {
    Log::warning("{}: unknown audio clip \"{}\"; no sound", ctx.where(), name);
  }
  return true;
}

Json writeJson(const AudioClipPtr& clip) {
  return clip ? Json(clip->name) : Json(nullptr);
}

}  // namespace rl
