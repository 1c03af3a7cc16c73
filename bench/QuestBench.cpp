// The quest board's progress pass on the SQLite save: the statistics read once, then the
// hundred quests worked out and stored. Run when the menu starts, so it must stay well
// inside a frame. "Unchanged" is the usual menu start (nothing new since the last one),
// "AllChanged" a return from a mission in which every quest moved.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformOptions.h"
#include "platform/prefs/Prefs.h"
#include "quests/QuestTable.h"
#include "state/StoredKeys.h"

namespace rl {
namespace {

namespace fs = std::filesystem;
namespace qt = quest_table;

class QuestSave {
 public:
  QuestSave() {
    std::string pattern = (fs::temp_directory_path() / "ridgeline-quest-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    PlatformOptions options;
    options.saveDir = path_;
    prefs = std::make_unique<Prefs>(Prefs::openStorage(options));
    // A played save: statistics, five missions, a few quests claimed.
    prefs->setInt(StoredKeys::TotalKillsAllMissions, 140);
    prefs->setFloat(StoredKeys::TotalTimePlayed, 3100);
    prefs->setInt(StoredKeys::killsByArea("HeadShot"), 22);
    for (const char* gun : qt::kWeapons) {
      prefs->setInt(StoredKeys::killsByWeapon(gun), 20);
    }
    for (int m = 1; m <= 5; ++m) {
      prefs->setInt(StoredKeys::enemiesInMission(m), 10 + m);
      prefs->setInt(StoredKeys::bestKillsInMission(m), 8 + m);
    }
    for (int k : {0, 3, 10}) {
      prefs->setInt(StoredKeys::taskCompleted(k), 1);
    }
  }
  ~QuestSave() {
    prefs.reset();
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

  std::unique_ptr<Prefs> prefs;

 private:
  fs::path path_;
};

std::vector<int> targets() {
  std::vector<int> t;
  for (int k = 0; k < qt::kQuestCount; ++k) {
    t.push_back(5 * (k / 10 + 1));
  }
  return t;
}

void BM_QuestProgressUnchanged(benchmark::State& state) {
  QuestSave save;
  const std::vector<int> t = targets();
  qt::storeProgress(*save.prefs, t);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qt::storeProgress(*save.prefs, t));
  }
}
BENCHMARK(BM_QuestProgressUnchanged)->Unit(benchmark::kMicrosecond);

void BM_QuestProgressAllChanged(benchmark::State& state) {
  QuestSave save;
  // Targets of 1: every new unit moves each counted quest by a whole hundred percent.
  const std::vector<int> t(static_cast<size_t>(qt::kQuestCount), 1);
  int kills = 140;
  for (auto _ : state) {
    // One more kill, minute, head shot and gun kill each round: every counted quest moves.
    state.PauseTiming();
    ++kills;
    save.prefs->setInt(StoredKeys::TotalKillsAllMissions, kills);
    save.prefs->setFloat(StoredKeys::TotalTimePlayed, 60.0f * kills);
    save.prefs->setInt(StoredKeys::killsByArea("HeadShot"), kills);
    for (const char* gun : qt::kWeapons) {
      save.prefs->setInt(StoredKeys::killsByWeapon(gun), kills);
    }
    save.prefs->setFloat(StoredKeys::TotalDistanceShot, static_cast<float>(kills));
    state.ResumeTiming();
    benchmark::DoNotOptimize(qt::storeProgress(*save.prefs, t));
  }
}
BENCHMARK(BM_QuestProgressAllChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
