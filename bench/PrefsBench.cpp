// Costs of the preference store: reads (always from memory) and writes (each one committed
// to the SQLite save before it returns), and opening a save that holds many keys.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PlatformOptions.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// About as many keys as a long-played save holds (100 quests × 2, statistics, guns).
constexpr int kKeys = 400;

class SaveFolder {
 public:
  SaveFolder() {
    std::string pattern = (fs::temp_directory_path() / "ridgeline-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~SaveFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  PlatformOptions options() const {
    PlatformOptions o;
    o.saveDir = path_;
    return o;
  }

 private:
  fs::path path_;
};

std::vector<std::string> keys() {
  std::vector<std::string> out;
  for (int i = 0; i < kKeys; ++i) {
    out.push_back("Temp_percentage =" + std::to_string(i));
  }
  return out;
}

void fill(Prefs& prefs, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    prefs.setInt(names[i], static_cast<int>(i));
  }
}

void BM_PrefsReadInt(benchmark::State& state) {
  SaveFolder folder;
  Prefs prefs(Prefs::openStorage(folder.options()));
  const std::vector<std::string> names = keys();
  fill(prefs, names);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.getInt(names[i]));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadMissingKey(benchmark::State& state) {
  Prefs prefs(std::make_unique<MemoryPrefsStorage>());
  fill(prefs, keys());
  const std::string missing = "Total Distance Shot";
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.getInt(missing));
  }
}
BENCHMARK(BM_PrefsReadMissingKey);

void BM_PrefsWriteIntCommitted(benchmark::State& state) {
  SaveFolder folder;
  Prefs prefs(Prefs::openStorage(folder.options()));
  const std::vector<std::string> names = keys();
  fill(prefs, names);
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    prefs.setInt(names[i], ++value);
    i = (i + 1) % names.size();
  }
  state.counters["unsaved"] = static_cast<double>(prefs.unsavedCount());
}
BENCHMARK(BM_PrefsWriteIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteStringCommitted(benchmark::State& state) {
  SaveFolder folder;
  Prefs prefs(Prefs::openStorage(folder.options()));
  const std::string text(state.range(0), 'x');
  int i = 0;
  for (auto _ : state) {
    prefs.setString("name" + std::to_string(i++ % kKeys), text);
  }
}
BENCHMARK(BM_PrefsWriteStringCommitted)->Arg(16)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteIntMemoryOnly(benchmark::State& state) {
  Prefs prefs(std::make_unique<MemoryPrefsStorage>());
  const std::vector<std::string> names = keys();
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    prefs.setInt(names[i], ++value);
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_PrefsWriteIntMemoryOnly);

void BM_PrefsOpenSave(benchmark::State& state) {
  SaveFolder folder;
  {
    Prefs prefs(Prefs::openStorage(folder.options()));
    fill(prefs, keys());
  }
  for (auto _ : state) {
    Prefs prefs(Prefs::openStorage(folder.options()));
    benchmark::DoNotOptimize(prefs.hasKey("Temp_percentage =0"));
  }
  state.counters["keys"] = kKeys;
}
BENCHMARK(BM_PrefsOpenSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
