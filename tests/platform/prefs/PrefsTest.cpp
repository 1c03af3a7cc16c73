/*
 * Tests the key-value store that keeps player progress, from plain reads in memory to a SQLite
 * save that is damaged, locked, write-protected or cut off by a kill. Prefs answers reads and
 * passes writes to a storage back end; with none, or when the save cannot be used, it works from
 * memory. Most file tests follow one path: prepare a file, open the store, write, close it by
 * ending its scope or resetting the pointer, then open it again to see what lasted. That close
 * matters, because the later open or byte comparison is about what reached the disk. Other tests
 * swap the back end or SQLite's file layer to cause failures on demand.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStorage.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using rl::test::TempFolder;

rl::PlatformOptions onDisk(const fs::path& dir) {
  rl::PlatformOptions options;
  options.saveDir = dir;
  return options;
}

// Held by pointer so a test can close the store with reset() at a chosen moment and look at the
// file afterwards.
std::unique_ptr<rl::Prefs> openPrefs(const fs::path& dir) {
  return std::make_unique<rl::Prefs>(rl::Prefs::openStorage(onDisk(dir)));
}

std::vector<fs::path> filesNamedLike(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(prefix)) {
      out.push_back(e.path());
    }
  }
  return out;
}

// Reads in binary so that two results can be compared byte for byte, to prove a file was left
// untouched.
std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// Runs SQL on a save file from outside the game, as another tool would.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper but not the test that called it, so the test goes on and
  // fails at its own checks. A file that does not exist yet is created by the open.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The type held by the value picks which setter and getter are used, so a plain 1234 tests the int
// path and 1.0f the float path.
struct RoundTrip {
  const char* name;
  std::string key;
  rl::PrefValue value;
};

// get_if gives null for a type the value does not hold, so exactly one setter runs.
void writeCase(rl::Prefs& prefs, const RoundTrip& c) {
  if (auto* i = std::get_if<int>(&c.value)) {
    prefs.setInt(c.key, *i);
  }
  if (auto* f = std::get_if<float>(&c.value)) {
    prefs.setFloat(c.key, *f);
  }
  if (auto* s = std::get_if<std::string>(&c.value)) {
    prefs.setString(c.key, *s);
  }
}

void expectReadsBack(const rl::Prefs& prefs, const RoundTrip& c) {
  SCOPED_TRACE(c.name);
  // Checked first because a missing key reads as 0 or empty text, which would pass for a stored
  // empty value.
  ASSERT_TRUE(prefs.hasKey(c.key));
  if (auto* i = std::get_if<int>(&c.value)) {
    EXPECT_EQ(prefs.getInt(c.key), *i);
  } else if (auto* f = std::get_if<float>(&c.value)) {
    // Compared exactly, with no tolerance: a float widened to SQLite's 8-byte real and narrowed
    // again comes back unchanged.
    EXPECT_EQ(prefs.getFloat(c.key), *f);
  } else {
    EXPECT_EQ(prefs.getString(c.key), std::get<std::string>(c.value));
  }
}

// The keys are all different, so the whole list can sit in one store and be read back together.
// The text with a NUL is given its length of 5, since a string made from the bare literal would
// end at the NUL and not test what follows it.
const std::vector<RoundTrip> kRoundTrips = {
    {"int", "TotalDoller", 1234},
    {"negative int", "Temp_percentage =7", -70},
    {"smallest int", "low", INT_MIN},
    {"largest int", "high", INT_MAX},
    {"float", "sensivity", 1.0f},
    {"float with a fraction", "Total Time Played", 3601.125f},
    {"tiny float", "tiny", 1.0e-30f},
    {"negative float", "neg", -0.5f},
    {"text", "name", std::string("Sniper")},
    {"empty text", "empty", std::string()},
    {"Chinese text", "狙击兵", std::string("自杀工厂")},
    {"text with a line break and NUL", "odd", std::string("a\nb\0c", 5)},
    {"quotes in key and value", "it's \"quoted\"", std::string("O'Neil said \"hi\"")},
    {"SQL in key and value", "x'); DROP TABLE prefs; --", std::string("'; DELETE FROM prefs; --")},
    {"separator-like key", "a = b", std::string("c = d")},
};

}  // namespace

TEST(Prefs, MissingKeysReadZeroEmptyOrTheGivenDefault) {
  // A null storage gives a store that lives in memory alone.
  rl::Prefs prefs(nullptr);
  EXPECT_FALSE(prefs.hasKey("TotalDoller"));
  EXPECT_EQ(prefs.getInt("TotalDoller"), 0);
  EXPECT_EQ(prefs.getFloat("sensivity"), 0.0f);
  EXPECT_EQ(prefs.getString("name"), "");
  EXPECT_EQ(prefs.getInt("TotalDoller", 5), 5);
  EXPECT_EQ(prefs.getFloat("sensivity", 1.5f), 1.5f);
  EXPECT_EQ(prefs.getString("name", "x"), "x");
}

TEST(Prefs, ReadingAsAnotherTypeGivesTheDefaultAndSaysWhichKey) {
  rl::Prefs prefs(nullptr);
  prefs.setInt("sound", 1);
  prefs.setFloat("sensivity", 0.75f);
  prefs.setString("TotalDoller", "abc");
  // Opened after the writes, so the count below comes from the reads alone.
  rl::LogCapture log;
  EXPECT_EQ(prefs.getFloat("sound"), 0.0f);
  EXPECT_EQ(prefs.getString("sound", "d"), "d");
  EXPECT_EQ(prefs.getInt("sensivity", -1), -1);
  EXPECT_EQ(prefs.getInt("TotalDoller"), 0);
  EXPECT_TRUE(prefs.hasKey("TotalDoller"));
  EXPECT_TRUE(log.contains("prefs: \"TotalDoller\" holds a text, not a whole number; read as 0"));
  EXPECT_TRUE(log.contains("prefs: \"sensivity\" holds a number, not a whole number; read as -1"));
  EXPECT_TRUE(log.contains("prefs: \"sound\" holds a whole number, not a text; read as \"d\""));
  // Four lines from four mismatches: "sound" read as a float and as text, "sensivity" as an int,
  // "TotalDoller" as an int. One key can give two lines when it is asked for as two kinds.
  EXPECT_EQ(log.countAtLeast(rl::LogLevel::Warning), 4);
  EXPECT_EQ(prefs.getInt("TotalDoller"), 0);
  EXPECT_EQ(log.countAtLeast(rl::LogLevel::Warning), 4) << "one line per key and kind";

  // A later write of another type replaces the value and its type.
  prefs.setFloat("sound", 2.5f);
  EXPECT_EQ(prefs.getFloat("sound"), 2.5f);
  log.clear();
  EXPECT_EQ(prefs.getInt("sound"), 0);
  EXPECT_EQ(log.count("\"sound\" holds a number"), 1) << "the new value is told of afresh";
}

TEST(Prefs, EveryTypeRoundTripsInMemoryAndThroughTheSaveFile) {
  TempFolder dir("prefs");
  {
    rl::Prefs memory(nullptr);
    auto file = openPrefs(dir.path());
    // Each value is read back right after its write, from memory and from the store over the file,
    // so a failure here is told apart from one that shows only after reopening.
    for (const RoundTrip& c : kRoundTrips) {
      writeCase(memory, c);
      writeCase(*file, c);
      expectReadsBack(memory, c);
      expectReadsBack(*file, c);
    }
  }
  auto reopened = openPrefs(dir.path());
  for (const RoundTrip& c : kRoundTrips) {
    expectReadsBack(*reopened, c);
  }
  EXPECT_EQ(reopened->getInt("TotalDoller"), 1234) << "the table survived the SQL-looking texts";
}

TEST(Prefs, TheLastWriteOfAKeyIsWhatTheNextRunReads) {
  TempFolder dir("prefs");
  {
    // Neither folder exists yet, so opening the store has to create both.
    auto prefs = openPrefs(dir.path() / "nested" / "save");
    prefs->setInt("TotalMedal", 1);
    prefs->setInt("TotalMedal", 2);
    // The last write also changes the type, so the row must replace both value and type;
    // afterwards the int read gives 0 because the key now holds text.
    prefs->setString("TotalMedal", "three");
  }
  EXPECT_TRUE(fs::exists(dir.path() / "nested" / "save" / "prefs.sqlite3"));
  auto prefs = openPrefs(dir.path() / "nested" / "save");
  EXPECT_EQ(prefs->getString("TotalMedal"), "three");
  EXPECT_EQ(prefs->getInt("TotalMedal"), 0);
}

TEST(Prefs, TheSaveIsKeptInWalModeWithNormalSynchronousWrites) {
  TempFolder dir("prefs");
  const fs::path file = dir / "prefs.sqlite3";
  // Opens the storage directly, without Prefs around it, because the durability settings are asked
  // of the storage itself.
  std::unique_ptr<rl::SqlitePrefsStorage> save = rl::SqlitePrefsStorage::open(file);
  ASSERT_NE(save, nullptr);
  const rl::SqlitePrefsStorage::Durability d = save->durability();
  EXPECT_EQ(d.journalMode, "wal");
  EXPECT_EQ(d.synchronous, 1) << "NORMAL: a killed game loses no write that returned";

  // The journal mode is kept in the file itself, as another tool sees it.
  sqlite3* other = nullptr;
  // WAL mode is recorded in the database file, so a second connection can see it. The synchronous
  // level belongs to each connection, which is why that one is read from the storage above.
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(other);
}

TEST(Prefs, InstalledStoreFollowsThePlatformOptions) {
  TempFolder dir("prefs");
  {
    rl::Engine engine(rl::EngineConfig{RIDGELINE_TEST_DATA, 7});
    rl::installPrefs(engine, onDisk(dir.path()));
    ASSERT_NE(engine.service<rl::Prefs>(), nullptr);
    engine.service<rl::Prefs>()->setInt("Primary", 3);
  }
  {
    rl::Engine engine(rl::EngineConfig{RIDGELINE_TEST_DATA, 7});
    // Uses the same folder as the first engine and switches on memorySave as well, so the test
    // shows that the memory option wins over a folder that holds a save.
    rl::PlatformOptions memory = onDisk(dir.path());
    memory.memorySave = true;
    rl::installPrefs(engine, memory);
    EXPECT_FALSE(engine.service<rl::Prefs>()->hasKey("Primary")) << "a memory save reads no file";
    engine.service<rl::Prefs>()->setInt("Secandary", 1);
  }
  // Reopening from disk shows both halves: the first engine's write arrived and the second
  // engine's did not.
  auto prefs = openPrefs(dir.path());
  EXPECT_EQ(prefs->getInt("Primary"), 3);
  EXPECT_FALSE(prefs->hasKey("Secandary"));
}

// Both cases must end the same way: one warning with the reason, the old file renamed with its
// bytes intact, and a new save that works. They differ in how late the damage shows.
TEST(Prefs, AnUnusableSaveIsMovedAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& file) {
         // Without SQLite's header at the start, the file is refused as soon as it is read.
         std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a save";
       },
       "not a database"},
      {"a damaged page",
       [](const fs::path& file) {
         // Two thousand rows make the table spread over many pages, so there is a page to damage
         // well away from the header and the schema.
         runSql(file,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO prefs SELECT 'key' || i, 0, i FROM n");
         std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
         // With SQLite's usual 4096-byte pages this is offset 20680, which lies 200 bytes into the
         // sixth page. The first page stays whole, so the file still opens and it takes the
         // integrity check to find the damage.
         io.seekp(5 * 4096 + 200);
         io << std::string(64, '\xff');
       },
       "integrity check: On tree page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir("prefs");
    const fs::path file = dir.path() / "prefs.sqlite3";
    c.spoil(file);
    // Taken after the spoiling and before the open, so it is the state that the renamed file must
    // match.
    const std::string originalBytes = bytesOf(file);

    rl::LogCapture log;
    auto prefs = openPrefs(dir.path());
    EXPECT_EQ(log.count("is not a usable save"), 1);
    EXPECT_TRUE(log.contains(c.reason));
    EXPECT_EQ(log.countAtLeast(rl::LogLevel::Warning), 1);

    const std::vector<fs::path> aside = filesNamedLike(dir.path(), "prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // prefs.sqlite3.corrupt-20261223T081500Z
    const std::string stamp =
        aside[0].filename().string().substr(std::string("prefs.sqlite3.corrupt-").size());
    // Eight digits of date, a T, six digits of time and a Z make 16 characters, with the T at
    // index 8.
    EXPECT_EQ(stamp.size(), 16u);
    EXPECT_EQ(stamp[8], 'T');
    EXPECT_EQ(stamp.back(), 'Z');
    EXPECT_TRUE(bytesOf(aside[0]) == originalBytes) << "the old save is kept as it was";

    prefs->setInt("TotalDoller", 12);
    // Closes the new save first, so that the next open reads what was stored and not what this
    // store remembers.
    prefs.reset();
    EXPECT_EQ(openPrefs(dir.path())->getInt("TotalDoller"), 12);
  }
}

TEST(Prefs, ADatabaseOfAnotherProgramIsLeftAloneAndTheRunKeepsItsValuesInMemory) {
  TempFolder dir("prefs");
  const fs::path file = dir / "prefs.sqlite3";
  // The table has the name the game uses but other columns. This is a sound database, so it must
  // not be treated as a corrupt one and moved aside.
  runSql(file, "CREATE TABLE prefs (colour TEXT, size REAL); INSERT INTO prefs VALUES ('red', 2)");
  const std::string before = bytesOf(file);

  rl::LogCapture log;
  auto prefs = openPrefs(dir.path());
  EXPECT_EQ(log.count("is left as it is"), 1);
  EXPECT_TRUE(log.contains("no such column"));
  EXPECT_TRUE(filesNamedLike(dir.path(), "prefs.sqlite3.corrupt-").empty());
  EXPECT_EQ(prefs->location(), "memory");
  prefs->setInt("TotalDoller", 12);
  // The bytes are compared only after the store is gone, so a write made on closing would be
  // caught too.
  prefs.reset();
  EXPECT_TRUE(bytesOf(file) == before) << "the other program's file was changed";
}

TEST(Prefs, ASaveLockedByAnotherProcessIsLeftAloneAndTheRunKeepsItsValuesInMemory) {
  TempFolder dir("prefs");
  const fs::path file = dir.path() / "prefs.sqlite3";
  runSql(file,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
         "INSERT INTO prefs VALUES ('TotalDoller', 0, 7)");
  // Another connection holds the file's write lock (the rollback journal of another tool
  // keeps readers out too).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // In rollback-journal mode an exclusive transaction shuts out readers as well, so the store
  // cannot even read the save. Being busy is not damage, so no file may be moved aside.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  rl::LogCapture log;
  auto prefs = openPrefs(dir.path());
  EXPECT_EQ(log.count("is in use by another process"), 1);
  EXPECT_TRUE(filesNamedLike(dir.path(), "prefs.sqlite3.corrupt-").empty());
  prefs->setInt("TotalMedal", 2);
  EXPECT_EQ(prefs->getInt("TotalMedal"), 2);
  EXPECT_EQ(prefs->location(), "memory");

  // Ends the transaction and with it the lock; nothing was changed inside it, so the stored 7 has
  // to be there on the next open.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  prefs.reset();
  EXPECT_EQ(openPrefs(dir.path())->getInt("TotalDoller"), 7) << "the save itself is untouched";
}

TEST(Prefs, RowsOfAnUnknownKindAreSkippedWithOneLine) {
  TempFolder dir("prefs");
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // runSql adds to it.
  openPrefs(dir.path())->setInt("TotalDoller", 40);
  // Three ways for a row to be unreadable: a type number of 9, text under the type used for ints,
  // and 99999999999, which is beyond the int limit of 2147483647. They are counted in a single
  // line, and the good row beside them still loads.
  runSql(dir.path() / "prefs.sqlite3",
         "INSERT INTO prefs VALUES ('bad type', 9, 1); INSERT INTO prefs VALUES ('text as int', 0, "
         "'x');"
         "INSERT INTO prefs VALUES ('huge', 0, 99999999999)");
  rl::LogCapture log;
  auto prefs = openPrefs(dir.path());
  EXPECT_EQ(log.count("skipped 3 stored values"), 1);
  EXPECT_EQ(prefs->getInt("TotalDoller"), 40);
  EXPECT_FALSE(prefs->hasKey("bad type"));
  EXPECT_TRUE(filesNamedLike(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

namespace {

/// What the write protection covers: the save file itself, or its whole folder.
enum class Protected { File, Folder };

/// A file layer over the system's own that write-protects the save as the system does
/// for a player who may not write it: a protected file opens read-only; in a protected
/// folder nothing new can be made and nothing removed. Tests go through it because they
/// may run as root, whom file modes do not stop.
class WriteProtection {
 public:
  // The name by which SQLite finds this layer; a connection uses it only when it asks for it.
  static constexpr const char* kName = "write-protected";

  /// Registers the layer once and sets what it protects from now on.
  static const char* cover(Protected what) {
    // Set on every call, while the registration below runs once, so one registered layer can serve
    // cases with different protection.
    scope() = what;
    static const char* name = [] {
      // Starts as a copy of the system layer, so whatever is not replaced behaves as usual, and
      // the file size that SQLite reserves stays right for the system's own open. It is static
      // because SQLite keeps the pointer after registration.
      static sqlite3_vfs layer = *system();
      layer.zName = kName;
      layer.pNext = nullptr;
      layer.xOpen = &open;
      layer.xDelete = &remove;
      // The 0 keeps this from becoming the default layer. system() looks up the default, so if
      // this layer took that place, its open would call itself without end.
      EXPECT_EQ(sqlite3_vfs_register(&layer, 0), SQLITE_OK);
      return layer.zName;
    }();
    return name;
  }

 private:
  // SQLite calls open and remove as plain functions with no object of this class, so the current
  // setting has to be kept in a static.
  static Protected& scope() {
    static Protected what = Protected::File;
    return what;
  }
  static sqlite3_vfs* system() { return sqlite3_vfs_find(nullptr); }

  static bool exists(const char* name) {
    int found = 0;
    // SQLite passes a null name for temporary files; those count as new.
    return name != nullptr &&
           system()->xAccess(system(), name, SQLITE_ACCESS_EXISTS, &found) == SQLITE_OK &&
           found != 0;
  }
  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite closes a file whose methods are set even when its open failed, so they are cleared
    // before the early return below.
    file->pMethods = nullptr;
    const bool isNew = !exists(name);
    // Files already in the folder still open; only creating one is refused. The main database and
    // its side files get different codes, because SQLite treats them differently.
    if (scope() == Protected::Folder && isNew && (flags & SQLITE_OPEN_CREATE) != 0) {
      // What the system layer answers when a folder refuses a new file.
      return (flags & SQLITE_OPEN_MAIN_DB) != 0 ? SQLITE_CANTOPEN : SQLITE_READONLY_DIRECTORY;
    }
    if (scope() == Protected::File && !isNew && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
      // The system layer falls back to reading a file it may not write.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return system()->xOpen(system(), name, file, flags, outFlags);
  }
  static int remove(sqlite3_vfs*, const char* name, int syncDir) {
    // SQLite removes side files as it finishes with them, and a protected folder has to refuse
    // that as well.
    if (scope() == Protected::Folder) {
      return SQLITE_IOERR_DELETE;
    }
    return system()->xDelete(system(), name, syncDir);
  }
};

}  // namespace

TEST(Prefs, AWriteProtectedSaveIsPlayedOnWithOneWarningAndLeftAsItWas) {
  struct Case {
    const char* name;
    Protected what;
    bool madeByAnotherTool;  // in SQLite's rollback-journal mode rather than the game's WAL
  };
  // The mode of the file matters because WAL needs side files next to the save, while a
  // rollback-journal save can be read without them.
  for (const Case& c : {Case{"a protected save", Protected::File, false},
                        Case{"a protected save from another tool", Protected::File, true},
                        Case{"a save in a protected folder", Protected::Folder, false}}) {
    SCOPED_TRACE(c.name);
    TempFolder dir("prefs");
    const fs::path file = dir / "prefs.sqlite3";
    // runSql leaves SQLite's default journal mode, while openPrefs makes the file as the game
    // does.
    if (c.madeByAnotherTool) {
      runSql(file,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
             "INSERT INTO prefs VALUES ('TotalDoller', 0, 500), ('TotalMedal', 0, 3)");
    } else {
      auto prefs = openPrefs(dir.path());
      prefs->setInt("TotalDoller", 500);
      prefs->setInt("TotalMedal", 3);
    }
    const std::string before = bytesOf(file);

    rl::LogCapture log;
    {
      // The inner scope closes the store before the file is compared and reopened further down.
      rl::Prefs prefs(rl::SqlitePrefsStorage::open(file, WriteProtection::cover(c.what)));
      EXPECT_EQ(prefs.getInt("TotalDoller"), 500);
      EXPECT_EQ(prefs.getInt("TotalMedal"), 3);
      EXPECT_EQ(prefs.location(), file.string());
      prefs.setInt("TotalDoller", 600);  // the run plays on with what it earns
      EXPECT_EQ(prefs.getInt("TotalDoller"), 600);
      // Unlike a write that fails for a while, these are not queued for a retry. The value of 600
      // lives in this store alone, and the reopened save below still says 500.
      EXPECT_EQ(prefs.unsavedCount(), 0u) << "nothing waits for a file that cannot take it";
    }
    // Counted after the write and the close, so neither of them may add a second warning.
    EXPECT_EQ(log.countAtLeast(rl::LogLevel::Warning), 1);
    EXPECT_EQ(log.count("progress will not be kept"), 1);
    EXPECT_TRUE(filesNamedLike(dir.path(), "prefs.sqlite3.corrupt-").empty());
    EXPECT_TRUE(bytesOf(file) == before) << "the save file was changed";
    EXPECT_EQ(openPrefs(dir.path())->getInt("TotalDoller"), 500);
  }
}

namespace {

/// A back end that refuses writes while `failing` is set and records what it committed.
struct FlakyStorage : rl::PrefsStorage {
  // Both pointers lead to variables of the test, because the storage itself is handed over to
  // Prefs. Those variables must be declared before the store so that they outlive it.
  bool* failing;
  std::vector<std::string>* committed;
  std::vector<rl::PrefEntry> readAll() override { return {}; }
  // Notes the key and ignores the value, so the list shows which writes got through and in what
  // order.
  bool write(const std::string& key, const rl::PrefValue&, std::string& error) override {
    if (*failing) {
      error = "disk full";
      return false;
    }
    committed->push_back(key);
    return true;
  }
  std::string describe() const override { return "flaky"; }
};

}  // namespace

TEST(Prefs, AFailedWriteIsLoggedKeptAndSavedWithTheNextGoodWrite) {
  bool failing = true;
  std::vector<std::string> committed;
  auto storage = std::make_unique<FlakyStorage>();
  storage->failing = &failing;
  storage->committed = &committed;
  rl::Prefs prefs(std::move(storage));

  rl::LogCapture log;
  // The failed write is still readable and counts as unsaved: the store takes the new value
  // whether or not the storage did.
  prefs.setInt("TotalDoller", 99);
  EXPECT_EQ(log.count("could not save \"TotalDoller\""), 1);
  EXPECT_TRUE(log.contains("disk full"));
  EXPECT_EQ(prefs.getInt("TotalDoller"), 99);
  EXPECT_EQ(prefs.unsavedCount(), 1u);

  failing = false;
  // One good write also carries the one left over. The older key is committed first, so the order
  // of the player's changes is kept.
  prefs.setInt("TotalMedal", 5);
  EXPECT_EQ(prefs.unsavedCount(), 0u);
  EXPECT_EQ(committed, (std::vector<std::string>{"TotalDoller", "TotalMedal"}));
}

TEST(Prefs, ValuesWrittenTogetherAreReadBackByTheNextRunOrKeptAndRetriedTogether) {
  TempFolder dir("prefs");
  {
    auto prefs = openPrefs(dir.path());
    prefs->setInt("Temp_percentage =3", 10);
    // The batch overwrites one key written just before and mixes ints with text, so it covers
    // replacing and adding in one call.
    prefs->setAll(
        {{"Temp_percentage =3", 40}, {"Temp_percentage =4", -10}, {"name", std::string("M4")}});
    EXPECT_EQ(prefs->unsavedCount(), 0u);
  }
  auto reopened = openPrefs(dir.path());
  EXPECT_EQ(reopened->getInt("Temp_percentage =3"), 40);
  EXPECT_EQ(reopened->getInt("Temp_percentage =4"), -10);
  EXPECT_EQ(reopened->getString("name"), "M4");

  bool failing = true;
  std::vector<std::string> committed;
  auto storage = std::make_unique<FlakyStorage>();
  storage->failing = &failing;
  storage->committed = &committed;
  rl::Prefs flaky(std::move(storage));
  rl::LogCapture log;
  // The two values fail as a group: one log line for both, two unsaved entries, and both readable.
  // The next single write then brings the list to a, b, c.
  flaky.setAll({{"a", 1}, {"b", 2}});
  EXPECT_EQ(log.count("could not save 2 values"), 1);
  EXPECT_EQ(flaky.getInt("b"), 2);
  EXPECT_EQ(flaky.unsavedCount(), 2u);
  failing = false;
  flaky.setInt("c", 3);
  EXPECT_EQ(flaky.unsavedCount(), 0u);
  EXPECT_EQ(committed, (std::vector<std::string>{"a", "b", "c"}));
}

namespace {

/// Child side of the crash test: writes keys one by one, reporting each on `ackFd` once
/// the write has returned; dies by SIGKILL right after write number `killAfter`.
[[noreturn]] void writeUntilKilled(const fs::path& dir, int count, int killAfter, int ackFd) {
  rl::Prefs prefs(rl::Prefs::openStorage(onDisk(dir)));
  for (int i = 0; i < count; ++i) {
    prefs.setInt("kill" + std::to_string(i), i);
    // Sent only after setInt has returned, so a number in the pipe means that the write was
    // reported as done. A failed send leaves through _exit, which skips the test program's exit
    // handlers and shows up in the parent as a normal exit, not a signal.
    if (ackFd >= 0 && ::write(ackFd, &i, sizeof i) != sizeof i) {
      _exit(3);
    }
    if (i == killAfter) {
      // SIGKILL cannot be caught, so no destructor runs and the database is never closed in an
      // orderly way.
      raise(SIGKILL);
    }
  }
  // Not reached while the parent kills first; stay alive until it does.
  for (;;) {
    pause();
  }
}

}  // namespace

// The child writes and acknowledges, the parent counts, and after the kill the save must hold each
// acknowledged value. This covers the death of the process, not a loss of power: what was handed
// to the system survives the process that wrote it.
TEST(Prefs, EveryWriteThatReturnedSurvivesAKilledProcess) {
  struct Case {
    const char* name;
    int count;
    int killAfter;      // the child kills itself after this write (-1: never)
    int parentKillsAt;  // the parent kills after this many acknowledgements (-1: never)
  };
  const std::vector<Case> cases = {
      {"killed right after a write returns", 200, 137, -1},
      {"killed by another process while writing", 100000, -1, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir("prefs");
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ack[0]);
      rl::LogCapture quiet;
      // Never returns, so the child cannot fall through into the parent's checks or run further
      // tests.
      writeUntilKilled(dir.path(), c.count, c.killAfter, ack[1]);
    }
    // The parent's copy of the write end has to go, or the read loop below would never see the end
    // of the pipe once the child is dead.
    close(ack[1]);
    int acknowledged = 0;
    int last = -1;
    // Goes on reading after the kill until the pipe is empty, so acknowledgements sent before the
    // child died are counted too. That is why the total can pass 300 in the second case.
    while (read(ack[0], &last, sizeof last) == sizeof last) {
      ++acknowledged;
      if (acknowledged == c.parentKillsAt) {
        kill(child, SIGKILL);
      }
    }
    close(ack[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a real kill from the child's own _exit(3), which would mean that the acknowledgements
    // broke down.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // With none acknowledged, the loop below would check nothing and pass.
    ASSERT_GT(acknowledged, 0);

    auto prefs = openPrefs(dir.path());
    for (int i = 0; i < acknowledged; ++i) {
      // The default of -1 is never written, so a missing key cannot be taken for a stored 0.
      ASSERT_EQ(prefs->getInt("kill" + std::to_string(i), -1), i) << "write " << i << " was lost";
    }
    // Exact only when the child stops itself: writes 0 to 137 make 138 acknowledgements.
    if (c.killAfter >= 0) {
      EXPECT_EQ(acknowledged, c.killAfter + 1);
    }
  }
}
