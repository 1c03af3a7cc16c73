// Animator descriptions: the input is one state machine as data/resources/Animators/NAME.json
// holds it. A soldier's Animator names it in scene data and plays it for half a second of
// game time while its switches flip and its states are asked for by name, as game code does.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "platform/PlatformModules.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneManager.h"

namespace {

constexpr int kFrames = 30;
constexpr const char* kScene = R"({"objects": [{"name": "Soldier", "components": [
    {"type": "Animator", "fields": {"controller": "Fuzzed"}}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rl::fuzz::QuietLog quiet;
  rl::Engine engine(rl::EngineConfig{RIDGELINE_DATA_ROOT, 1});
  rl::installAnimation(engine, rl::PlatformOptions{});
  rl::AnimatorControllers& controllers = engine.service<rl::AnimationSystem>()->controllers();
  if (!controllers.define("Fuzzed", rl::fuzz::textOf(data, size)) ||
      !engine.scenes().loadSceneText("scenes/Soldier.json", kScene)) {
    return 0;
  }
  const auto machine = controllers.get("Fuzzed");
  rl::Animator* animator = engine.find("/Soldier")->component<rl::Animator>();
  std::vector<std::string> switches;
  std::vector<std::string> states;
  for (const rl::AnimatorParameter& p : machine->parameters) {
    switches.push_back(p.name);
  }
  for (const rl::AnimatorLayer& layer : machine->layers) {
    for (const rl::AnimatorState& s : layer.states) {
      states.push_back(s.name);
      for (const rl::AnimatorTransition& t : s.transitions) {
        for (const rl::AnimatorCondition& c : t.conditions) {
          switches.push_back(c.parameter);
        }
      }
    }
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    if (!switches.empty()) {
      const std::string& name = switches[static_cast<size_t>(frame) % switches.size()];
      animator->SetBool(name, !animator->GetBool(name));
    }
    if (!states.empty() && frame % 7 == 3) {
      animator->Play(states[static_cast<size_t>(frame) % states.size()], frame % 3 - 1);
    }
    engine.frame(1.0f / 60.0f);
    for (int layer = 0; layer < animator->layerCount(); ++layer) {
      animator->GetCurrentAnimatorStateInfo(layer);
    }
  }
  return 0;
}
