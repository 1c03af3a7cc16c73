// The scene and template loader. The input is one scene file as data/scenes/NAME.json holds
// it, loaded as the scene manager loads a scene; then the same text as a template file,
// which a scene would place and game code would spawn.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = rl::fuzz::textOf(data, size);
  rl::fuzz::QuietLog quiet;
  rl::fuzz::GameWorld world;
  rl::Engine& engine = world.engine;
  engine.scenes().loadSceneText("scenes/Fuzzed.json", text);
  if (engine.templates().define("Fuzzed", text)) {
    if (rl::SceneObject* original = engine.templates().get("Fuzzed")) {
      engine.spawn(*original);
    }
  }
  return 0;
}
