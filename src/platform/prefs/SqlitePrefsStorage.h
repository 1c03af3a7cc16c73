#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStorage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rl {

/// The player's save file: one SQLite table `prefs (key TEXT PRIMARY KEY, type INTEGER,
/// value)`. Every write is its own committed transaction in WAL mode with
/// synchronous=NORMAL, so a crash of the game loses no write that has returned (a power
/// cut may lose the last few). Keys and values only ever reach SQLite as bound
/// parameters.
class SqlitePrefsStorage : public PrefsStorage {
 public:
  /// Opens or creates the save at `file`. Only a file SQLite says is not a database, or
  /// one that fails its integrity check, is renamed to "<file>.corrupt-<UTC time>" (one log
  /// line) and a fresh save started in its place. A save that may not be written (the file
  /// or its folder is write-protected) is opened read-only with one warning: the run plays
  /// on its values and keeps its own in memory, and the file is left as it is. Returns null,
  /// with a log line, when no usable save can be had there at all (the file is locked by
  /// another running game, is a database of another program, or cannot be made); the
  /// caller then keeps the values in memory.
  /// `vfs` names the SQLite file layer to go through; null is the system's own.
  static std::unique_ptr<SqlitePrefsStorage> open(const std::filesystem::path& file,
                                                  const char* vfs = nullptr);

  ~SqlitePrefsStorage() override;
  SqlitePrefsStorage(const SqlitePrefsStorage&) = delete;
  SqlitePrefsStorage& operator=(const SqlitePrefsStorage&) = delete;

  std::vector<PrefEntry> readAll() override;
  bool write(const std::string& key, const PrefValue& value, std::string& error) override;
  /// One transaction for all of them.
  bool writeAll(const std::vector<PrefEntry>& entries, std::string& error) override;
  std::string describe() const override { return file_.string(); }

  const std::filesystem::path& file() const { return file_; }
  /// False for a write-protected save opened read-only.
  bool writable() const { return writable_; }

  /// The connection's durability settings as SQLite reports them.
  struct Durability {
    std::string journalMode;  // "wal" for a writable save
    int synchronous = -1;     // 1 is NORMAL
  };
  Durability durability() const;

 private:
  SqlitePrefsStorage(sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path file,
                     std::vector<PrefEntry> rows, bool writable);

  sqlite3* db_;
  sqlite3_stmt* upsert_;
  std::filesystem::path file_;
  std::vector<PrefEntry> rows_;  // read at open, handed over once
  bool writable_;
};

}  // namespace rl
