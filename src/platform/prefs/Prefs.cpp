/*
 * Keeps preference values in a map in memory and passes writes on to a storage back end. The
 * constructor fills the map from the back end, and reads then touch only the map. Writes go to the
 * map first and the back end second; keys it refuses wait in unsaved_, which is retried before
 * each later write and once more on destruction.
 */
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#include "platform/PlatformOptions.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/SqlitePrefsStorage.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveFolderName = "ridgeline-ops";
constexpr const char* kSaveFileName = "prefs.sqlite3";

/// How a log line names the kind of a stored value, by its type number.
constexpr const char* kKindNames[] = {"a whole number", "a number", "a text"};

/// The type number of a value type, as PrefValue holds it.
template <class T>
constexpr size_t kindOf() {
  // These numbers index kKindNames, as PrefValue's own index() does, so all three must keep the
  // same order or the log names the wrong kinds.
  if constexpr (std::is_same_v<T, int>) {
    return 0;
  } else if constexpr (std::is_same_v<T, float>) {
    return 1;
  } else {
    return 2;
  }
}

std::string shown(int value) {
  return std::to_string(value);
}
std::string shown(float value) {
  return fmt::format("{}", value);
}
std::string shown(const std::string& value) {
  return "\"" + value + "\"";
}

}  // namespace

// A null storage is replaced by memory, so the other methods use storage_ without a check.
Prefs::Prefs(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
  if (!storage_) {
    storage_ = std::make_unique<MemoryPrefsStorage>();
  }
  for (PrefEntry& e : storage_->readAll()) {
    values_.insert_or_assign(std::move(e.key), std::move(e.value));
  }
}

Prefs::~Prefs() {
  retryUnsaved();
  if (!unsaved_.empty()) {
    Log::error("prefs: {} values could not be saved to {} and end with this run (first key \"{}\")",
               unsaved_.size(), storage_->describe(), *unsaved_.begin());
  }
}

fs::path Prefs::defaultSaveDir() {
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / kSaveFolderName;
  }
  // Also reached when XDG_DATA_HOME is set but empty, since an empty path is not absolute.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / kSaveFolderName;
  }
  return {};
}

std::unique_ptr<PrefsStorage> Prefs::openStorage(const PlatformOptions& options) {
  // Comes before any folder work, so a memory-only run creates nothing on disk.
  if (options.memorySave) {
    return std::make_unique<MemoryPrefsStorage>();
  }
  const fs::path dir = options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
  if (dir.empty()) {
    Log::error(
        "prefs: neither XDG_DATA_HOME nor HOME is set and no --data-dir was given; this run "
        "keeps its values in memory only");
    return std::make_unique<MemoryPrefsStorage>();
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::error(
        "prefs: cannot make the save folder {} ({}); this run keeps its values in memory only",
        dir.string(), ec.message());
    return std::make_unique<MemoryPrefsStorage>();
  }
  std::unique_ptr<PrefsStorage> file = SqlitePrefsStorage::open(dir / kSaveFileName);
  if (!file) {
    return std::make_unique<MemoryPrefsStorage>();  // already logged
  }
  return file;
}

template <class T>
T Prefs::readAs(const std::string& key, T fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  if (const T* v = std::get_if<T>(&it->second)) {
    return *v;
  }
  // Told once per key and kind asked for, until the key is written again.
  const size_t asked = kindOf<T>();
  // insert gives false for a kind already in the set, so a read repeated every frame logs once.
  if (misreadKinds_[key].insert(asked).second) {
    Log::warning("prefs: \"{}\" holds {}, not {}; read as {}", key, kKindNames[it->second.index()],
                 kKindNames[asked], shown(fallback));
  }
  return fallback;
}

int Prefs::getInt(const std::string& key, int fallback) const {
  return readAs(key, fallback);
}

float Prefs::getFloat(const std::string& key, float fallback) const {
  return readAs(key, fallback);
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  return readAs(key, fallback);
}

void Prefs::setInt(const std::string& key, int value) {
  store(key, value);
}
void Prefs::setFloat(const std::string& key, float value) {
  store(key, value);
}
void Prefs::setString(const std::string& key, const std::string& value) {
  store(key, value);
}

bool Prefs::hasKey(const std::string& key) const {
  return values_.contains(key);
}

// The pointer survives writes to other keys, but a later write to this key replaces the value
// behind it, possibly with another type.
const PrefValue* Prefs::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> Prefs::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    out.push_back(key);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Prefs::store(const std::string& key, PrefValue value) {
  retryUnsaved();
  misreadKinds_.erase(key);
  // Memory takes the value before the back end is asked, so a refused write still reads back and
  // retryUnsaved can find it.
  auto [it, inserted] = values_.insert_or_assign(key, std::move(value));
  std::string error;
  if (storage_->write(key, it->second, error)) {
    unsaved_.erase(key);
    return;
  }
  unsaved_.insert(key);
  Log::error(
      "prefs: could not save \"{}\" to {} ({}); the value is kept for this run and saved "
      "with the next write that succeeds",
      key, storage_->describe(), error);
}

void Prefs::setAll(std::vector<PrefEntry> entries) {
  retryUnsaved();
  // Entries are copied, not moved, because writeAll still needs them below.
  for (const PrefEntry& e : entries) {
    misreadKinds_.erase(e.key);
    values_.insert_or_assign(e.key, e.value);
  }
  std::string error;
  if (storage_->writeAll(entries, error)) {
    for (const PrefEntry& e : entries) {
      unsaved_.erase(e.key);
    }
    return;
  }
  for (const PrefEntry& e : entries) {
    unsaved_.insert(e.key);
  }
  Log::error(
      "prefs: could not save {} values to {} ({}); they are kept for this run and saved "
      "with the next write that succeeds",
      entries.size(), storage_->describe(), error);
}

// Stops at the first refusal: with a, b and c waiting and b refused, a is done while b and c stay.
// A key is written with its current value, however often it failed before. at() finds it because
// store and setAll fill values_ before unsaved_, and nothing erases from values_.
void Prefs::retryUnsaved() {
  while (!unsaved_.empty()) {
    const std::string key = *unsaved_.begin();
    std::string error;
    if (!storage_->write(key, values_.at(key), error)) {
      return;
    }
    unsaved_.erase(unsaved_.begin());
  }
}

}  // namespace rl
