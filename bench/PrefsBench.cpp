// Costs of the preference store: reads (always from memory) and writes (each one committed
// to the SQLite save before it returns), and opening a save that holds many keys.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// Owns a temporary directory for as long as it lives. Declare it before the Prefs that uses it:
// locals are destroyed in reverse order, so the store is gone before its folder is removed.
class SaveFolder {
 public:
  SaveFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string that ends in
    // them.
    std::string pattern = (fs::temp_directory_path() / "ridgeline-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~SaveFolder() {
    // With an error code, remove_all reports file system failures there instead of throwing out of
    // the destructor.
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

// Builds 400 distinct keys, numbered 0 to 399. BM_PrefsOpenSave looks up the first of them by its
// literal text, so the two must change together.
std::vector<std::string> keys() {
  std::vector<std::string> out;
  for (int i = 0; i < kKeys; ++i) {
    out.push_back("Temp_percentage =" + std::to_string(i));
  }
  return out;
}

// Stores each key's own index as its value, with one setInt call per key.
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
    // Steps through the keys in turn and wraps from 399 to 0, so successive reads use different
    // keys.
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadMissingKey(benchmark::State& state) {
  Prefs prefs(std::make_unique<MemoryPrefsStorage>());
  fill(prefs, keys());
  // Must differ from the names that keys() makes, or this would measure a hit.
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
  // The keys exist before timing starts, so the loop measures updates and not first inserts.
  fill(prefs, names);
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    // The growing counter makes every write a real change: key 0 holds 0 and gets 1, then 401 on
    // the next round.
    prefs.setInt(names[i], ++value);
    i = (i + 1) % names.size();
  }
  // Read after the loop, so a backlog of unsaved writes would show beside the timing.
  state.counters["unsaved"] = static_cast<double>(prefs.unsavedCount());
}
BENCHMARK(BM_PrefsWriteIntCommitted)->Unit(benchmark::kMicrosecond);

/// The same committed int write straight through SQLite, with the store's settings (WAL,
/// synchronous=NORMAL, one prepared upsert, each step its own transaction): the floor that
/// BM_PrefsWriteIntCommitted is measured against.
void BM_RawSqliteUpsertInt(benchmark::State& state) {
  SaveFolder folder;
  const std::string file = (folder.options().saveDir / "raw.sqlite3").string();
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  // Prepared once and reused, so parsing the SQL stays out of the loop. The table starts empty:
  // the first 400 steps insert, later ones take the conflict branch and update.
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                     "DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &upsert, nullptr);
  const std::vector<std::string> names = keys();
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    // SQLITE_STATIC tells SQLite not to copy the text, so names must stay alive and unchanged
    // while it is bound.
    sqlite3_bind_text(upsert, 1, names[i].c_str(), static_cast<int>(names[i].size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 0);
    sqlite3_bind_int(upsert, 3, ++value);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(upsert);
    i = (i + 1) % names.size();
  }
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one. A failed step also leaves the loop through here.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsertInt)->Unit(benchmark::kMicrosecond);

// The argument is the text length in bytes, 16 or 4096. Nothing is filled beforehand, so the first
// 400 writes create their keys.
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

// Runs the same loop as BM_PrefsWriteIntCommitted without a save folder; the gap between the two
// is mostly the cost of the SQLite storage.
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
    // The inner scope destroys this store before the loop opens the same save again.
    Prefs prefs(Prefs::openStorage(folder.options()));
    fill(prefs, keys());
  }
  for (auto _ : state) {
    // The store is created and destroyed within the iteration, so closing the save is timed along
    // with opening it.
    Prefs prefs(Prefs::openStorage(folder.options()));
    benchmark::DoNotOptimize(prefs.hasKey("Temp_percentage =0"));
  }
  state.counters["keys"] = kKeys;
}
BENCHMARK(BM_PrefsOpenSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
