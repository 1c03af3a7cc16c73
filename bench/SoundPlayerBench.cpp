// Per-frame cost of mirroring the engine's audio sources into OpenAL, on OpenAL Soft's
// silent output so the figure is the front end's own work and the mixer's bookkeeping.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/audio/SoundPlayer.h"
#include "platform/PlatformModules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {
namespace {

// N positional looping sources spread around a listener, each with a shot now and then.
void BM_SoundPlayerUpdate(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Engine engine{EngineConfig{RIDGELINE_DATA_ROOT, 7}};
  installAudio(engine, PlatformOptions{});
  Audio& audio = *engine.service<Audio>();
  SoundPlayer player;
  if (!player.open(RIDGELINE_DATA_ROOT)) {
    state.SkipWithError("no sound device");
    return;
  }
  AudioClipPtr loop = audio.clip("footstep_metal");
  AudioClipPtr shot = audio.clip("shot_rifle");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = engine.createObject("Speaker");
    o.transform().setPosition({static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3});
    auto& s = o.addComponent<AudioSource>();
    s.clip = loop;
    s.loop = true;
    s.spatialBlend = 1;
    s.Play();
    sources.push_back(&s);
  }
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sources[next++ % sources.size()]->PlayOneShot(shot);
    engine.frame(1.0f / 60.0f);
    state.ResumeTiming();
    player.update(engine);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoundPlayerUpdate)->Arg(16)->Arg(100);

// Sound at start-up: opening the device and loading every synthesised sound from the
// cache (a warm start), or synthesising and writing them all first (the first start).
void BM_SoundPlayerOpen(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  const bool firstStart = state.range(0) != 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "ridgeline-bench-sounds";
  for (auto _ : state) {
    if (firstStart) {
      state.PauseTiming();
      std::filesystem::remove_all(folder);
      state.ResumeTiming();
    }
    SoundPlayer player;
    if (!player.open(RIDGELINE_DATA_ROOT,
                     SoundOptions{{}, firstStart ? folder : std::filesystem::path()})) {
      state.SkipWithError("no sound device");
      return;
    }
    player.close();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoundPlayerOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rl
