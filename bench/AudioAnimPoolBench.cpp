// Per-frame costs of the audio clock and sources, the animators and clip players, clips
// posing their objects, and the object pool's spawn and positional one-shot sounds.

#include <benchmark/benchmark.h>

#include "platform/PlatformModules.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "platform/pool/PlayAudioAtPos.h"
#include "platform/pool/VellObjectPool.h"

namespace rl {
namespace {

// A frame with N looping sources, each also carrying a one-shot now and then.
void BM_AudioSourcesPerFrame(benchmark::State& state) {
  Engine engine;
  installAudio(engine, PlatformOptions{});
  Audio& audio = *engine.service<Audio>();
  AudioClipPtr loop = audio.clips().add(AudioClip{"loop", 3.0f, 44100, 1, {}});
  AudioClipPtr shot = audio.clips().add(AudioClip{"shot", 0.2f, 44100, 1, {}});
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = engine.createObject("Speaker").addComponent<AudioSource>();
    s.clip = loop;
    s.loop = true;
    s.Play();
    sources.push_back(&s);
  }
  size_t next = 0;
  for (auto _ : state) {
    sources[next++ % sources.size()]->PlayOneShot(shot);
    engine.frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioSourcesPerFrame)->Arg(100)->Arg(1000);

// A frame with N soldiers' animators taking bool-driven transitions and N legacy players.
void BM_AnimationPerFrame(benchmark::State& state) {
  Engine engine;
  installAnimation(engine, PlatformOptions{});
  engine.service<AnimationSystem>()->controllers().define("soldier", R"({"layers": [{
    "defaultState": "Idle", "states": [
      {"name": "Idle", "length": 2, "loop": true,
       "transitions": [{"to": "Run", "conditions": [{"parameter": "Run"}]}]},
      {"name": "Run", "length": 0.5, "loop": true,
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Run", "value": false}]}]}]},
    {"weight": 1, "states": [{"name": "Aim", "length": 1, "loop": true}]}]})");
  std::string objects;
  for (int i = 0; i < state.range(0); ++i) {
    objects += std::string(i == 0 ? "" : ",") + R"({"name": "Enemy", "components": [
      {"type": "Animator", "fields": {"controller": "soldier"}},
      {"type": "Animation", "fields": {"clip": "walk", "wrapMode": "Loop", "clips": [
        {"name": "idle", "length": 2}, {"name": "walk", "length": 1},
        {"name": "shoot", "length": 0.5}]}}]})";
  }
  engine.scenes().loadSceneText("bench", "{\"objects\": [" + objects + "]}");
  std::vector<Animator*> animators = engine.findComponents<Animator>();
  bool run = false;
  for (auto _ : state) {
    run = !run;
    for (Animator* a : animators) {
      a->SetBool("Run", run);
    }
    engine.frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationPerFrame)->Arg(100)->Arg(1000);

// Sampling and writing the pose of N animated soldiers, each playing a walk of 10 curves
// (rotations and positions of five limbs) cross-faded with a second clip of the same limbs.
void BM_ClipSamplingPerObject(benchmark::State& state) {
  Engine engine;
  installRender(engine, PlatformOptions{});
  installAnimation(engine, PlatformOptions{});
  const char* limbs[] = {"Hips", "Hips/LeftLeg", "Hips/RightLeg", "Hips/LeftArm", "Hips/RightArm"};
  auto clipText = [&](float swing) {
    std::string curves;
    for (const char* limb : limbs) {
      curves += fmt::format(R"({}{{"path": "{}", "property": "localRotation", "keys": [
          {{"time": 0, "value": [{}, 0, 0]}}, {{"time": 0.5, "value": [{}, 5, 0]}},
          {{"time": 1, "value": [{}, 0, 0]}}]}},
        {{"path": "{}", "property": "localPosition", "interpolation": "smooth", "keys": [
          {{"time": 0, "value": [0, 0.9, 0]}}, {{"time": 0.25, "value": [0, 0.95, 0]}},
          {{"time": 0.5, "value": [0, 0.9, 0]}}, {{"time": 1, "value": [0, 0.9, 0]}}]}})",
                            curves.empty() ? "" : ",", limb, -swing, swing, -swing, limb);
    }
    return R"({"length": 1, "wrapMode": "Loop", "curves": [)" + curves + "]}";
  };
  engine.service<AnimationSystem>()->clips().define("walk", clipText(25));
  engine.service<AnimationSystem>()->clips().define("run", clipText(40));
  std::string objects;
  for (int i = 0; i < state.range(0); ++i) {
    objects += std::string(i == 0 ? "" : ",") + R"({"name": "Soldier", "components": [
      {"type": "Animation", "fields": {"clip": "walk", "clips": [
        {"name": "walk", "file": "walk"}, {"name": "run", "file": "run"}]}}],
      "children": [{"name": "Hips", "children": [{"name": "LeftLeg"}, {"name": "RightLeg"},
        {"name": "LeftArm"}, {"name": "RightArm"}]}]})";
  }
  engine.scenes().loadSceneText("bench", "{\"objects\": [" + objects + "]}");
  std::vector<Animation*> players = engine.findComponents<Animation>();
  for (Animation* a : players) {
    a->CrossFade("run", 1000);  // half-way through a long fade, both clips play all along
    a->advance(500);
    a->sample();
  }
  for (auto _ : state) {
    for (Animation* a : players) {
      a->advance(1.0f / 60.0f);
      a->sample();
    }
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipSamplingPerObject)->Arg(50);

// One positional one-shot per iteration through a 16-copy sound ring; a frame every 8.
void BM_PlayClipAt(benchmark::State& state) {
  Engine engine;
  installAudio(engine, PlatformOptions{});
  installPool(engine, PlatformOptions{});
  engine.templates().define("SoundObj", R"({"name": "SoundObj", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false}}]})");
  engine.scenes().loadSceneText("bench", R"({"objects": [{"name": "ObjectPool",
    "components": [{"type": "VellObjectPool", "fields": {"objRegistry": [
      {"obj": "#SoundObj", "poolSize": 16}]}}]}]})");
  AudioClipPtr clip = engine.service<Audio>()->clips().add(AudioClip{"hit", 0.3f, 44100, 1, {}});
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PlayAudioAtPos::PlayClipAt(engine, clip, Vec3(float(n), 0, 0), 1, 1, 1, 3, 500));
    if (++n % 8 == 0) {
      engine.frame(1.0f / 60.0f);
    }
  }
}
BENCHMARK(BM_PlayClipAt);

}  // namespace
}  // namespace rl
