// Host answers: the input is what the host platform sends back to the game, one answer a
// line as "METHOD ARGUMENT" (the argument is the rest of the line, possibly empty); an
// empty line lets a frame pass, as answers arrive between frames. The answers go to the
// bridge "Sdk" in the menu, whose purchase, video and restore callbacks are armed again
// after every frame, as a shop asking again would.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "offers/GameSdkOrvel.h"
#include "platform/core/SceneManager.h"
#include "platform/host/Host.h"

namespace {

void arm(rl::GameSdkOrvel& bridge, int& granted) {
  bridge.payGoods(3, [&granted](int id) { granted += id; });
  bridge.showVideoAds("fuzz", [&granted] { ++granted; });
  bridge.restoreGoods([&granted](int id) { granted -= id; }, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rl::fuzz::QuietLog quiet;
  rl::fuzz::GameWorld world;
  rl::Engine& engine = world.engine;
  if (!engine.scenes().readIndex() || !engine.scenes().loadScene(0)) {
    return 0;
  }
  rl::Host& host = *engine.service<rl::Host>();
  rl::GameSdkOrvel& bridge = rl::GameSdkOrvel::Instance(engine);
  int granted = 0;
  arm(bridge, granted);

  std::string_view rest = rl::fuzz::textOf(data, size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) {
      engine.frame(1.0f / 60.0f);
      arm(rl::GameSdkOrvel::Instance(engine), granted);
      continue;
    }
    const size_t space = line.find(' ');
    host.answer(std::string(line.substr(0, space)), space == std::string_view::npos
                                                        ? std::string()
                                                        : std::string(line.substr(space + 1)));
  }
  engine.frame(1.0f / 60.0f);
  return 0;
}
