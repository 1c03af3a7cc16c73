// Animation clips: the input is one clip as data/resources/Animations/NAME.json holds it. A
// small soldier rig plays it through an Animation (alone, cross-faded and on a layer over
// another clip) and through an Animator state, for half a second of game time, so every
// curve is bound to its target and sampled as the game does each frame.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/SceneManager.h"

namespace {

constexpr int kFrames = 30;
constexpr const char* kHold = R"({"length": 0.5, "wrapMode": "Loop", "curves": [
    {"path": "Hips/LeftLeg", "property": "localRotation", "keys": [{"time": 0, "value": [20, 0, 0]}]},
    {"path": "Hips", "property": "MeshRenderer.material.color", "keys": [{"time": 0, "value": [0.3, 0.4, 0.2]}]}]})";
constexpr const char* kScene = R"({"objects": [{"name": "Soldier", "components": [
    {"type": "Animation", "fields": {"clip": "fuzzed", "wrapMode": "Loop", "clips": [
      {"name": "fuzzed", "file": "Fuzzed"}, {"name": "hold", "file": "Hold"}]}},
    {"type": "Animator", "fields": {"layers": [{"name": "Base", "states": [
      {"name": "Play", "loop": true, "file": "Fuzzed"}]}]}}],
  "children": [{"name": "Hips", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "box"}}, {"type": "MeshRenderer"},
      {"type": "Light"}],
    "children": [{"name": "LeftLeg"}, {"name": "RightLeg"}]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rl::fuzz::QuietLog quiet;
  rl::Engine engine(rl::EngineConfig{RIDGELINE_DATA_ROOT, 1});
  rl::installRender(engine, rl::PlatformOptions{});
  rl::installAnimation(engine, rl::PlatformOptions{});
  rl::AnimationClips& clips = engine.service<rl::AnimationSystem>()->clips();
  clips.define("Hold", kHold);
  if (!clips.define("Fuzzed", rl::fuzz::textOf(data, size)) ||
      !engine.scenes().loadSceneText("scenes/Soldier.json", kScene)) {
    return 0;
  }
  rl::Animation* animation = engine.find("/Soldier")->component<rl::Animation>();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == 10) {
      animation->CrossFade("hold", 0.1f);
    }
    if (frame == 20) {
      animation->state("hold")->layer = 1;
      animation->Play("fuzzed");
      animation->state("hold")->weight = 0.5f;
    }
    engine.frame(1.0f / 60.0f);
  }
  return 0;
}
