#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/prefs/PrefsStorage.h"

namespace rl {

struct PlatformOptions;

/// The preference store: whole numbers, numbers and texts under text keys. Reads come
/// from memory; each write is visible to the next read at once and is handed to the back
/// end (the SQLite save file, or nothing for a memory-only save) before the call returns.
/// Keys are never deleted.
///
/// A key read as another type than it was stored with reads the default, as a missing
/// key does, and is named in one log line (once per kind asked for, until it is written
/// again). A write the back end refuses is logged and kept in memory; it is tried
/// again before each later write, so it reaches the file once the file takes writes again.
class Prefs : public EngineService {
 public:
  explicit Prefs(std::unique_ptr<PrefsStorage> storage);
  ~Prefs() override;

  /// The back end the platform options ask for: memory only, or the save file
  /// "prefs.sqlite3" in the save folder (made if missing). Falls back to memory, with a
  /// log line, when no save file can be had.
  static std::unique_ptr<PrefsStorage> openStorage(const PlatformOptions& options);
  /// The save folder when none is given: $XDG_DATA_HOME/ridgeline-ops, else
  /// ~/.local/share/ridgeline-ops; empty when neither can be worked out.
  static std::filesystem::path defaultSaveDir();

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;
  /// Writes several values in one commit: values worked out together from others (and
  /// worked out again if lost) need not pay a commit each. On a refused commit every one
  /// of them is kept for the run and tried again, as a single refused write is.
  void setAll(std::vector<PrefEntry> entries);

  /// The stored value as it is, whatever its type (the playtest runner prints it).
  const PrefValue* find(const std::string& key) const;
  /// Every key held, in sorted order, so a walk over the store is the same every run.
  std::vector<std::string> keys() const;
  /// Writes that have not reached the back end yet.
  size_t unsavedCount() const { return unsaved_.size(); }
  /// Where the values are kept ("memory" or the save file), for log lines.
  std::string location() const { return storage_->describe(); }

 private:
  template <class T>
  T readAs(const std::string& key, T fallback) const;
  void store(const std::string& key, PrefValue value);
  void retryUnsaved();

  std::unique_ptr<PrefsStorage> storage_;
  std::unordered_map<std::string, PrefValue> values_;
  std::set<std::string> unsaved_;
  /// Keys already reported as read as another kind, with the kinds asked for.
  mutable std::unordered_map<std::string, std::set<size_t>> misreadKinds_;
};

}  // namespace rl
