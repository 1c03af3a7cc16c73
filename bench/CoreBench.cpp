// Frame-loop, timed-sequence, scene-loading and JSON-parsing costs of the engine core.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <sys/resource.h>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/SceneManager.h"

namespace rl {
namespace {

class EmptyUpdate : public Component {
 public:
  static constexpr const char* kTypeName = "EmptyUpdate";
  void update() override {}
};

class Resumer : public Component {
 public:
  static constexpr const char* kTypeName = "Resumer";
  int resumes = 0;
  template <class V>
  void fields(V& v) {
    v("resumes", resumes);
  }
  Sequence everyFrame() {
    for (;;) {
      co_await nextFrame();
      ++resumes;
    }
  }
};

class Payload : public Component {
 public:
  static constexpr const char* kTypeName = "Payload";
  int count = 0;
  float speed = 0;
  std::string label;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("speed", speed);
    v("label", label);
  }
};

// Cost of one component update inside the frame loop (10,000 components).
void BM_FrameLoopPerComponentUpdate(benchmark::State& state) {
  Log::setMinLevel(LogLevel::Warning);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine.createObject("o").addComponent<EmptyUpdate>();
  }
  engine.frame();
  for (auto _ : state) {
    engine.frame();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopPerComponentUpdate)->Arg(10000);

// Cost of one sequence resume (10,000 sequences each resuming every frame).
void BM_SequenceResume(benchmark::State& state) {
  Log::setMinLevel(LogLevel::Warning);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& r = engine.createObject("s").addComponent<Resumer>();
    r.startSequence(r.everyFrame());
  }
  engine.frame();
  for (auto _ : state) {
    engine.sequences().runFrame(), ++engine.time().frameCount;
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Arg(10000);

std::string sceneOf(int objects) {
  std::string s = R"({"name": "Big", "objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) {
      s += ",";
    }
    s += fmt::format(
        R"({{"name": "o{}", "position": [{}, 0, 1], "components": [)"
        R"({{"type": "Payload", "fields": {{"count": {}, "speed": 1.5, "label": "a"}}}},)"
        R"({{"type": "EmptyUpdate"}}, {{"type": "Payload", "fields": {{"label": "b"}}}}]}})",
        i, i, i);
  }
  return s + "]}";
}

// Loading a scene of 5,000 objects with 3 components each from JSON text.
void BM_LoadScene5000(benchmark::State& state) {
  Log::setMinLevel(LogLevel::Warning);
  const std::string text = sceneOf(5000);
  Engine engine;
  engine.registry().add<EmptyUpdate>();
  engine.registry().add<Payload>();
  for (auto _ : state) {
    if (!engine.scenes().loadSceneText("big.json", text)) {
      state.SkipWithError("load failed");
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// Parsing one object of `keys` keys, each holding a subtree (a patrol route of 32 points),
// as a settings block or a large component's fields are: the subtrees must not be copied
// each time the object's key list grows.
void BM_ParseObjectOfSubtrees(benchmark::State& state) {
  std::string text = "{";
  for (int64_t i = 0; i < state.range(0); ++i) {
    text += fmt::format(R"({}"route{}": {{"loop": true, "points": [)", i > 0 ? "," : "", i);
    for (int p = 0; p < 32; ++p) {
      text += fmt::format("{}[{}, 0, {}]", p > 0 ? "," : "", p, i);
    }
    text += "]}";
  }
  text += "}";
  for (auto _ : state) {
    Json doc;
    std::string error;
    if (!parseJson(text, doc, error)) {
      state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(doc.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseObjectOfSubtrees)->Arg(1000)->Unit(benchmark::kMillisecond);

// Engine teardown: destroying an engine that holds N top-level objects, each with one
// updating component. The cost per object stays flat as N grows.
void BM_EngineTeardown(benchmark::State& state) {
  Log::setMinLevel(LogLevel::Warning);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    for (int i = 0; i < n; ++i) {
      engine->createObject("o").addComponent<EmptyUpdate>();
    }
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineTeardown)
    ->Name("engine teardown")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rl
