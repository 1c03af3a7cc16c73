#include "platform/prefs/SqlitePrefsStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// The whole schema and every statement the save uses. Keys and values are bound, never
// spliced into these texts.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Another process writing the same save at the moment we open it may hold its lock this
// long; longer would stall the game's start.
constexpr int kBusyTimeoutMs = 250;

/// What opening the save came to. Only a file SQLite calls no database, or one that fails
/// its integrity check, is moved aside: anything else may still be the player's progress.
enum class OpenOutcome {
  Ok,
  /// The file or its folder may not be written; it can still be read.
  WriteProtected,
  /// Another running game holds it.
  InUse,
  /// Not a database, or one that fails its integrity check.
  Corrupt,
  /// Cannot be used for another reason (a database of another program, a failing disk).
  Unusable,
};

/// How a connection reaches the file.
enum class Access {
  ReadWrite,
  ReadOnly,
  /// Read-only without locks or the write-ahead log, for a folder where SQLite cannot make
  /// the files a shared read needs.
  Immutable,
};

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::Unusable;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::vector<PrefEntry> rows;
  std::string reason;
};

OpenOutcome outcomeOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenOutcome::InUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenOutcome::Corrupt;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return OpenOutcome::WriteProtected;
    default:
      return OpenOutcome::Unusable;
  }
}

OpenAttempt failed(sqlite3* db, int rc, const char* step) {
  OpenAttempt a;
  a.outcome = outcomeOf(rc);
  a.reason = std::string(step) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_close_v2(db);
  return a;
}

/// The first problem of a quick_check report, which lists one per line under a heading.
std::string firstProblem(std::string_view report) {
  while (!report.empty()) {
    const size_t end = std::min(report.find('\n'), report.size());
    const std::string_view line = report.substr(0, end);
    if (!line.empty() && !line.starts_with("***")) {
      return std::string(line);
    }
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return "no details";
}

/// "ok" from PRAGMA quick_check, or the first problem it names.
int quickCheck(sqlite3* db, std::string& problem) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    problem = text != nullptr ? text : "";
    if (problem != "ok") {
      problem = firstProblem(problem);
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  return rc;
}

/// Whether the file holds the game's table yet (a read-only save cannot be given one).
int hasPrefsTable(sqlite3* db, bool& found) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(s);
  found = rc == SQLITE_ROW;
  sqlite3_finalize(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// "file:/path?immutable=1" with every byte outside the plain path characters escaped, so
/// no folder name is read as part of the query.
std::string immutableUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?immutable=1";
}

int enableWal(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(s);
  sqlite3_finalize(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct RowScan {
  int skipped = 0;
  std::string firstSkipped;
};

/// One stored row as an entry; nothing when its type number or value do not fit.
std::optional<PrefEntry> entryOfRow(sqlite3_stmt* s) {
  if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
    return std::nullopt;
  }
  PrefEntry e;
  e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
               static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  const int valueType = sqlite3_column_type(s, 2);
  switch (sqlite3_column_int64(s, 1)) {
    case 0: {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (valueType != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        return std::nullopt;
      }
      e.value = static_cast<int>(v);
      return e;
    }
    case 1:
      if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
        return std::nullopt;
      }
      e.value = static_cast<float>(sqlite3_column_double(s, 2));
      return e;
    case 2:
      if (valueType != SQLITE_TEXT) {
        return std::nullopt;
      }
      e.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 2)));
      return e;
    default:
      return std::nullopt;
  }
}

int readRows(sqlite3* db, std::vector<PrefEntry>& rows, RowScan& scan) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (std::optional<PrefEntry> e = entryOfRow(s)) {
      rows.push_back(std::move(*e));
      continue;
    }
    if (scan.skipped++ == 0) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      scan.firstSkipped = key != nullptr ? key : "";
    }
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Opens the file, checks it and reads every row; on failure the connection is closed. A
/// read-write attempt on a file the system lets us read only comes back WriteProtected.
OpenAttempt attemptOpen(const fs::path& file, Access access, const char* vfs) {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  switch (access) {
    case Access::ReadWrite:
      rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
      break;
    case Access::ReadOnly:
      rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, vfs);
      break;
    case Access::Immutable:
      rc = sqlite3_open_v2(immutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           vfs);
      break;
  }
  if (rc != SQLITE_OK) {
    return failed(db, rc, "open");
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  const bool writable = access == Access::ReadWrite;
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    OpenAttempt a = failed(db, SQLITE_READONLY, "open");
    a.reason = "open: the file may not be written";
    return a;
  }

  std::string problem;
  if ((rc = quickCheck(db, problem)) != SQLITE_OK) {
    return failed(db, rc, "read");
  }
  if (problem != "ok") {
    OpenAttempt a = failed(db, SQLITE_CORRUPT, "integrity check");
    a.reason = "integrity check: " + problem;
    return a;
  }
  // Read everything before switching the journal mode, so that a file found unusable
  // here is moved aside exactly as it was.
  bool hasTable = true;
  if (writable) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  } else {
    rc = hasPrefsTable(db, hasTable);
  }
  if (rc != SQLITE_OK) {
    return failed(db, rc, writable ? "create table" : "look for the table");
  }
  OpenAttempt a;
  RowScan scan;
  if (hasTable && (rc = readRows(db, a.rows, scan)) != SQLITE_OK) {
    return failed(db, rc, "read values");
  }
  if (writable) {
    if ((rc = enableWal(db)) != SQLITE_OK) {
      return failed(db, rc, "journal mode");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      return failed(db, rc, "synchronous mode");
    }
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &a.upsert, nullptr);
    if (rc != SQLITE_OK) {
      return failed(db, rc, "prepare write");
    }
  }
  if (scan.skipped > 0) {
    Log::warning("prefs: {}: skipped {} stored values of an unknown kind (first key \"{}\")",
                 file.string(), scan.skipped, scan.firstSkipped);
  }
  a.db = db;
  a.outcome = OpenOutcome::Ok;
  return a;
}

/// Reads a save that may not be written: through a shared read-only connection, or, where
/// the folder refuses the files that needs, as an unchanging file.
OpenAttempt attemptReadOnly(const fs::path& file, const char* vfs) {
  OpenAttempt a = attemptOpen(file, Access::ReadOnly, vfs);
  if (a.outcome == OpenOutcome::WriteProtected) {
    a = attemptOpen(file, Access::Immutable, vfs);
  }
  return a;
}

/// "20261223T081500Z" for the current time.
std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

/// Renames a broken save (and its write-ahead log) out of the way; the new name, or
/// nothing when the rename failed (`error` says why).
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const std::string stamp = utcStamp();
  fs::path aside = withSuffix(file, ".corrupt-" + stamp);
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = withSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(n));
  }
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A log left beside the old file must not be replayed into the fresh one.
  const fs::path wal = withSuffix(file, "-wal");
  if (fs::exists(wal, ec)) {
    fs::rename(wal, withSuffix(aside, "-wal"), ec);
  }
  fs::remove(withSuffix(file, "-shm"), ec);
  return aside;
}

}  // namespace

std::unique_ptr<SqlitePrefsStorage> SqlitePrefsStorage::open(const fs::path& requested,
                                                             const char* vfs) {
  // An absolute path keeps SQLite from reading a folder name as an URI or special name.
  std::error_code ec;
  const fs::path file = fs::absolute(requested, ec);
  if (ec) {
    Log::error("prefs: cannot use the save path {} ({}); this run keeps its values in memory only",
               requested.string(), ec.message());
    return nullptr;
  }

  OpenAttempt attempt = attemptOpen(file, Access::ReadWrite, vfs);
  bool writable = true;
  if (attempt.outcome == OpenOutcome::WriteProtected && fs::exists(file, ec)) {
    const std::string whyNotWritable = attempt.reason;
    attempt = attemptReadOnly(file, vfs);
    if (attempt.outcome == OpenOutcome::Ok) {
      writable = false;
      Log::warning(
          "prefs: {} cannot be written ({}); the game plays on its values, but this run's "
          "progress will not be kept",
          file.string(), whyNotWritable);
    }
  }
  if (attempt.outcome == OpenOutcome::InUse) {
    Log::error(
        "prefs: {} is in use by another process ({}); this run keeps its values in memory only",
        file.string(), attempt.reason);
    return nullptr;
  }
  if (attempt.outcome == OpenOutcome::Corrupt && fs::exists(file, ec)) {
    std::string moveError;
    const std::optional<fs::path> aside = moveAside(file, moveError);
    if (!aside) {
      Log::error(
          "prefs: {} is not a usable save ({}) and cannot be moved aside ({}); this run keeps "
          "its values in memory only",
          file.string(), attempt.reason, moveError);
      return nullptr;
    }
    Log::warning("prefs: {} is not a usable save ({}); moved it to {} and started a fresh save",
                 file.string(), attempt.reason, aside->filename().string());
    attempt = attemptOpen(file, Access::ReadWrite, vfs);
  }
  if (attempt.outcome != OpenOutcome::Ok && fs::exists(file, ec)) {
    Log::error(
        "prefs: cannot use the save {} ({}); it is left as it is and this run keeps its values "
        "in memory only",
        file.string(), attempt.reason);
    return nullptr;
  }
  if (attempt.outcome != OpenOutcome::Ok) {
    Log::error("prefs: cannot create a save at {} ({}); this run keeps its values in memory only",
               file.string(), attempt.reason);
    return nullptr;
  }
  return std::unique_ptr<SqlitePrefsStorage>(
      new SqlitePrefsStorage(attempt.db, attempt.upsert, file, std::move(attempt.rows), writable));
}

SqlitePrefsStorage::SqlitePrefsStorage(sqlite3* db, sqlite3_stmt* upsert, fs::path file,
                                       std::vector<PrefEntry> rows, bool writable)
    : db_(db),
      upsert_(upsert),
      file_(std::move(file)),
      rows_(std::move(rows)),
      writable_(writable) {}

SqlitePrefsStorage::~SqlitePrefsStorage() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

SqlitePrefsStorage::Durability SqlitePrefsStorage::durability() const {
  Durability d;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW) {
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    d.journalMode = mode != nullptr ? mode : "";
  }
  sqlite3_finalize(s);
  s = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA synchronous", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW) {
    d.synchronous = sqlite3_column_int(s, 0);
  }
  sqlite3_finalize(s);
  return d;
}

std::vector<PrefEntry> SqlitePrefsStorage::readAll() {
  return std::exchange(rows_, {});
}

bool SqlitePrefsStorage::write(const std::string& key, const PrefValue& value, std::string& error) {
  if (!writable_) {
    return true;  // the run was told at open that its progress is not kept
  }
  sqlite3_stmt* s = upsert_;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(s, 3, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  // Outside an explicit transaction each step commits on its own.
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}

bool SqlitePrefsStorage::writeAll(const std::vector<PrefEntry>& entries, std::string& error) {
  if (!writable_ || entries.empty()) {
    return true;
  }
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  for (const PrefEntry& e : entries) {
    if (!write(e.key, e.value, error)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

}  // namespace rl
