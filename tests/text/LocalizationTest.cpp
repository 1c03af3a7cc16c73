/*
 * Follows a text from its table to the screen: parsing lines into a dictionary, turning a locale
 * into a language name, choosing and loading a table on the first lookup, and filling labels and
 * pictures. The loaded table, the chosen language and the language override are process-wide, so
 * tests that change them put them back. Parser and locale cases need no engine, the StringTables
 * cases run on small tables in a temporary folder, and the GameStringTables cases read the game's
 * own data.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/LocalizationTable.h"
#include "text/Localize.h"
#include "text/SystemLanguage.h"

namespace fs = std::filesystem;

// ---- table format ---------------------------------------------------------------------

TEST(LocalizationTable, LinesBecomeEntriesByTheSeparatorRules) {
  struct Case {
    const char* name;
    std::string table;
    std::map<std::string, std::string> entries;
  };
  // The separator is an equals sign with one space on each side. In "A = B = B = C = B = C" the
  // text starts as B, the second B equals it and is dropped, and C makes it "B = C"; the next B
  // differs from that whole text, so it and the last C are kept. The byte-order mark is a literal
  // of its own because the A after it would otherwise be read as another hex digit of the escape.
  const std::vector<Case> cases = {
      {"key and text", "狙击兵 = Sniper", {{"狙击兵", "Sniper"}}},
      {"three segments", "A = B = C", {{"A", "B = C"}}},
      {"a further segment equal to the key is dropped", "A = B = A", {{"A", "B"}}},
      {"a further segment equal to the text so far is dropped",
       "A = B = B = C = B = C",
       {{"A", "B = C = B = C"}}},
      {"ends right after the separator", "A = ", {{"A", ""}}},
      {"empty segment in the middle", "A =  = B", {{"A", " = B"}}},
      {"no separator adds nothing", "A=B\nA =B\nA= B\n\n# heading\n", {}},
      {"key and text are not trimmed", " A  =  B ", {{" A ", " B "}}},
      {"backslash n is a line break", "A = one\\ntwo\\n", {{"A", "one\ntwo\n"}}},
      {"line breaks side by side, and backslashes before none",
       "A = \\n\\n\\\\n\\",
       {{"A", "\n\n\\\n\\"}}},
      {"carriage returns stay in the text", "A = B\r\nC = D\r\n", {{"A", "B\r"}, {"C", "D\r"}}},
      {"last line without a line feed", "A = B\nC = D", {{"A", "B"}, {"C", "D"}}},
      {"byte-order mark is not part of the first key",
       "\xEF\xBB\xBF"
       "A = B",
       {{"A", "B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rl::LogCapture log;
    // The stale entry must be gone afterwards: parsing replaces what the dictionary held instead
    // of adding to it.
    rl::LocalizationDictionary dictionary{{"stale", "entry"}};
    rl::parseLocalizationTable(c.table, dictionary);
    const std::map<std::string, std::string> sorted(dictionary.begin(), dictionary.end());
    EXPECT_EQ(sorted, c.entries);
    // Lines without a separator and dropped segments are passed over silently.
    EXPECT_EQ(log.lines().size(), 0u);
  }
}

TEST(LocalizationTable, TheFirstTextOfARepeatedKeyWinsWithOneWarning) {
  rl::LogCapture log;
  rl::LocalizationDictionary dictionary;
  rl::parseLocalizationTable("现金 = Cash\n现金 = Money\n", dictionary);
  EXPECT_EQ(dictionary.at("现金"), "Cash");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, rl::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text,
            "[Localization] Identical keys (现金) found while loading localization");
}

// ---- system language ------------------------------------------------------------------

TEST(SystemLanguage, LocalesAndNamesGiveThePlatformsLanguageName) {
  // Region or script decides between the two written forms of Chinese, and a bare "zh" stays plain
  // Chinese. Encoding and modifier suffixes are ignored. "C" counts as English, whereas an empty
  // or unlisted locale gives Unknown, and a language name is accepted in any case, as "english"
  // shows.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"en_US.UTF-8", "English"},
      {"en", "English"},
      {"fr_FR@euro", "French"},
      {"pt-BR", "Portuguese"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
      {"ChineseTraditional", "ChineseTraditional"},
      {"english", "English"},
  };
  for (const auto& [locale, name] : cases) {
    EXPECT_EQ(rl::systemLanguageOf(locale), name) << locale;
  }
  for (const char* chinese : {"Chinese", "ChineseSimplified", "ChineseTraditional"}) {
    EXPECT_TRUE(rl::isChineseLanguage(chinese));
  }
  EXPECT_FALSE(rl::isChineseLanguage("English"));
}

namespace {

/// Sets the locale variables for one test and puts the old values back afterwards. The
/// language option is process-wide (any game booted with `--lang` sets it), so it is
/// cleared first: the environment alone decides until the test sets the option itself.
class LocaleEnvironment {
 public:
  // Variables that `values` does not name are unset, so the locale of the machine running the
  // tests cannot leak into the result.
  explicit LocaleEnvironment(std::map<std::string, std::string> values) {
    rl::setSystemLanguageOverride("");
    for (const char* name : kNames) {
      const char* old = getenv(name);
      // Copied into a string at once, since the pointer from getenv may not survive the setenv or
      // unsetenv below. An unset variable is kept as nullopt, which is different from one set to
      // an empty text.
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
      auto it = values.find(name);
      if (it == values.end()) {
        unsetenv(name);
      } else {
        setenv(name, it->second.c_str(), 1);
      }
    }
  }
  // Also undoes changes the test made directly with setenv or unsetenv, provided the variable is
  // one of kNames.
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    rl::setSystemLanguageOverride("");
  }

 private:
  // Only these are saved and restored; a test that changes another variable has to put it back
  // itself.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(SystemLanguage, TheEnvironmentIsReadInGettextOrderAndTheOptionWins) {
  // The sources are peeled off one at a time. LANGUAGE is a list whose first item, zh_TW, beats
  // LC_ALL; without it LC_ALL gives French; without that LANG gives German.
  LocaleEnvironment env({{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "fr_FR"}, {"LANG", "de_DE.UTF-8"}});
  EXPECT_EQ(rl::systemLanguage(), "ChineseTraditional");
  unsetenv("LANGUAGE");
  EXPECT_EQ(rl::systemLanguage(), "French");
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "", 1);
  EXPECT_EQ(rl::systemLanguage(), "German") << "an empty variable does not count";
  // LANG still says German here, so the result shows that the option outranks the environment.
  rl::setSystemLanguageOverride("zh_CN");
  EXPECT_EQ(rl::systemLanguage(), "ChineseSimplified");
  // LC_MESSAGES is still empty and the option is cleared next, so nothing names a language any
  // more.
  unsetenv("LANG");
  rl::setSystemLanguageOverride("");
  EXPECT_EQ(rl::systemLanguage(), "Unknown");
}

// ---- the table, the language choice and lookups ----------------------------------------

namespace {

/// A data root with two small tables and a few pictures, an engine on it, and the
/// process-wide table state reset before and after.
class StringTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The line for 空 ends right after its separator, which makes an entry with an empty text and
    // not a missing one.
    put("Localization/DefaultLanguage.txt", "现金 = Cash\n旗 = Flags/Flag_en\n空 = \n");
    put("Localization/ChineseSimplified.txt", "现金 = 现金\n旗 = Flags/Flag_cn\n");
    // Only the start of a PNG signature: the tests compare sprite names and never look at pixels.
    // Flag_cn has no file at all.
    put("Flags/Flag_en.png", "\x89PNG");
    resetProcessState();
    engine_ = std::make_unique<rl::Engine>(rl::EngineConfig{root_, 7});
    rl::installResources(*engine_, {});
    asker_ = &engine_->createObject("Asker");
  }
  // The engine goes first, so that nothing in it can touch the process-wide state after the reset.
  // asker_ dangles from here on.
  void TearDown() override {
    engine_.reset();
    resetProcessState();
  }
  // Tests also call this between rounds, because the language is chosen only once until Languages
  // is reset.
  static void resetProcessState() {
    rl::Localization::reset();
    rl::Languages::reset();
    rl::setSystemLanguageOverride("");
  }
  void put(const std::string& path, const std::string& bytes) {
    // Paths are relative to the resources folder of the data root. Binary mode keeps the bytes as
    // given, line ends included.
    const fs::path file = root_ / "resources" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  /// An object with a widget and a Localize for `key`, created the way a scene makes it.
  template <class Widget>
  Widget& localized(const std::string& key) {
    rl::SceneObject& object = engine_->createObject("Label");
    // Inactive while it is put together, so that Localize has its widget beside it and its key set
    // when activation wakes it. Callers read the widget straight after this returns, with no frame
    // in between, so the text has to be filled in by the activation itself.
    object.setActive(false);
    Widget& widget = object.addComponent<Widget>();
    object.addComponent<rl::Localize>().Key = key;
    object.setActive(true);
    return widget;
  }

  // Declared first because root_ refers into it, and because members are destroyed in reverse
  // order: the folder outlives the engine that reads from it.
  rl::test::TempFolder folder_{"text"};
  const fs::path& root_ = folder_.path();
  std::unique_ptr<rl::Engine> engine_;
  /// The object that looks texts up; its engine's resources hold the tables.
  const rl::SceneObject* asker_ = nullptr;
};

}  // namespace

TEST_F(StringTables, TheFirstLookupChoosesTheLanguageOnceAndLoadsItsTable) {
  struct Case {
    const char* system;
    const char* table;
    const char* cash;
  };
  // There are just two tables, so Traditional Chinese shares the Simplified one and French falls
  // back to DefaultLanguage.
  const std::vector<Case> cases = {
      {"en_US", "DefaultLanguage", "Cash"},
      {"zh_CN", "ChineseSimplified", "现金"},
      {"zh_TW", "ChineseSimplified", "现金"},
      {"fr", "DefaultLanguage", "Cash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    resetProcessState();
    rl::setSystemLanguageOverride(c.system);
    rl::LogCapture log;
    EXPECT_EQ(rl::Localization::Get(asker_, "现金"), c.cash);
    EXPECT_EQ(rl::Localization::language(), c.table);
    EXPECT_TRUE(log.contains("[Languages] Init called."));
    EXPECT_TRUE(log.contains(std::string("[Languages] Language set to: ") + c.table));
    EXPECT_TRUE(log.contains("[Languages] systemLanguage is: " + rl::systemLanguageOf(c.system)));

    log.clear();
    // A second choice would now pick DefaultLanguage. In the zh_CN round that would turn the text
    // into Cash, and in every round it would log the Init line again, which the empty log rules
    // out.
    rl::setSystemLanguageOverride("de");
    EXPECT_EQ(rl::Localization::Get(asker_, "现金"), c.cash) << "the choice is made once";
    EXPECT_EQ(log.lines().size(), 0u);
  }
}

TEST_F(StringTables, LookupsGiveTheKeyBackWhenThereIsNoEntryOrNoTable) {
  rl::setSystemLanguageOverride("en");
  rl::LogCapture log;
  // This form takes no object and so has no engine to load a table from; it can only read what is
  // already loaded.
  EXPECT_EQ(rl::Localization::Get("现金"), "现金") << "no language chosen yet";
  EXPECT_TRUE(log.contains("[Localization] Localization hasn't been loaded yet."));
  EXPECT_EQ(rl::Localization::Get(nullptr, "现金"), "现金") << "no asker, no engine to load from";
  // Neither lookup above may use up the one choice of language, or the next one would find no
  // table.
  EXPECT_FALSE(rl::Languages::isInitLanguages);

  // The first lookup with an asker, which chooses the language and loads the table. Its log lines
  // are cleared next, so that only the missing key is counted.
  EXPECT_EQ(rl::Localization::Get(asker_, "空"), "") << "an empty text is shown as empty";
  log.clear();
  EXPECT_EQ(rl::Localization::Get(asker_, "未知"), "未知");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "[Localization] Could not find the key 未知");
}

TEST_F(StringTables, AMissingTableLeavesEveryTextInItsSourceForm) {
  // Removed before any lookup, since the table is read only when the first one asks for it.
  fs::remove(root_ / "resources" / "Localization" / "DefaultLanguage.txt");
  rl::setSystemLanguageOverride("en");
  rl::LogCapture log;
  EXPECT_EQ(rl::Localization::Get(asker_, "现金"), "现金");
  EXPECT_EQ(log.count("[Localization] Localization not found: Localization/DefaultLanguage"), 1);
  EXPECT_EQ(log.count("resources:"), 0) << "one line for the missing table";
  EXPECT_FALSE(rl::Localization::localizationLoaded);
  log.clear();
  // The choice of language was already made, so this lookup reports an unloaded table and does not
  // search for the file again.
  EXPECT_EQ(rl::Localization::Get(asker_, "现金"), "现金");
  EXPECT_EQ(log.count("[Localization] Localization hasn't been loaded yet."), 1);
  EXPECT_EQ(log.count("not found"), 0) << "the load is not retried";
}

TEST_F(StringTables, SetAddsOrReplacesAnEntry) {
  rl::LogCapture quiet;
  // Naming the language directly skips the choice, so Set has to load the table itself. It must do
  // so before adding the entry, because a parse starts from an empty dictionary and would wipe 新.
  rl::Localization::currentLanguage = "DefaultLanguage";
  rl::Localization::Set(*engine_, "新", "New");
  EXPECT_TRUE(rl::Localization::localizationLoaded) << "the table loads first";
  rl::Localization::Set(*engine_, "现金", "Money");
  EXPECT_EQ(rl::Localization::Get("新"), "New");
  EXPECT_EQ(rl::Localization::Get("现金"), "Money");
}

TEST_F(StringTables, LocalizeFillsTheLabelOrPictureOnItsObject) {
  rl::setSystemLanguageOverride("en");
  rl::LogCapture quiet;
  EXPECT_EQ(localized<rl::Text>("现金").text, "Cash");
  EXPECT_EQ(localized<rl::Text>("未知").text, "未知");
  // The table gives the path without an extension; the widget ends up with the name of the file
  // that was found.
  EXPECT_EQ(localized<rl::Image>("旗").sprite, "Flags/Flag_en.png");

  quiet.clear();
  // 现金 translates to Cash, which is a fine label but names no picture.
  EXPECT_EQ(localized<rl::Image>("现金").sprite, "") << "no sprite named Cash: an empty picture";
  EXPECT_TRUE(quiet.contains("no sprite \"Cash\""));
}

TEST_F(StringTables, ChangingTheLanguageReappliesRegisteredObjects) {
  rl::setSystemLanguageOverride("en");
  rl::LogCapture quiet;
  rl::Text& label = localized<rl::Text>("现金");
  ASSERT_EQ(label.text, "Cash");
  // Registered by hand, which is what puts the object among those that setLanguage goes through.
  rl::Localization::localizeObjects.emplace_back(&label.object());
  rl::Localization::setLanguage(*engine_, "ChineseSimplified");
  EXPECT_EQ(label.text, "现金");

  // From here on `label` may refer to a destroyed widget, so the last check asks the table and not
  // the label.
  engine_->destroy(label.object());
  rl::Localization::setLanguage(*engine_, "DefaultLanguage");  // a destroyed object is skipped
  EXPECT_EQ(rl::Localization::Get("现金"), "Cash");
}

TEST_F(StringTables, RegisteredObjectsReappliedDuringTheFirstChoiceDoNotLoop) {
  rl::LogCapture log;
  // A label made while an English table is loaded, registered for language changes.
  rl::Languages::isInitLanguages = true;
  // With the flag already set, the lookup made for the label uses this table and does not choose a
  // language.
  rl::Localization::currentLanguage = "DefaultLanguage";
  rl::Localization::Load(*engine_);
  rl::Text& label = localized<rl::Text>("现金");
  ASSERT_EQ(label.text, "Cash");
  rl::Localization::localizeObjects.emplace_back(&label.object());

  // The first choice re-applies the label, whose lookup must not start the choice again.
  rl::Languages::reset();
  // The reset makes the next lookup choose again, while the English table and the registered label
  // remain. That lookup switches to Chinese and re-applies the label, whose own lookup then runs
  // inside the choice; a single Init line shows that it did not start another.
  rl::setSystemLanguageOverride("zh_CN");
  EXPECT_EQ(rl::Localization::Get(asker_, "现金"), "现金");
  EXPECT_EQ(label.text, "现金");
  EXPECT_EQ(log.count("[Languages] Init called."), 1);
}

// ---- the game's own tables --------------------------------------------------------------

TEST(GameStringTables, BothTablesCoverTheKeysTheCodeLooksUpWithoutRepeats) {
  // The spaces and dots at the end of some keys are part of them, since parsing does not trim:
  // "任务:" without its space would be a different key.
  const std::vector<std::string> keys = {"狙击兵",
                                         "现金",
                                         "在第一次任务中消灭所有敌人",
                                         "围墙前哨",
                                         "任务: ",
                                         "日期: ",
                                         "地点: ",
                                         "初始化任务序列......",
                                         "手榴弹",
                                         "避弹衣",
                                         "再次点击返回退出游戏"};
  const rl::Resources resources{fs::path(RIDGELINE_DATA_ROOT)};
  for (const char* table : {"DefaultLanguage", "ChineseSimplified"}) {
    SCOPED_TRACE(table);
    const std::optional<std::string> text =
        resources.loadText(std::string("Localization/") + table);
    ASSERT_TRUE(text);
    rl::LogCapture log;
    rl::LocalizationDictionary dictionary;
    rl::parseLocalizationTable(*text, dictionary);
    // A repeated key would log a warning, and its later text would be lost.
    EXPECT_EQ(log.lines().size(), 0u) << "no repeated keys";
    for (const std::string& key : keys) {
      EXPECT_TRUE(dictionary.contains(key)) << key;
    }
  }
  rl::LocalizationDictionary english;
  rl::parseLocalizationTable(*resources.loadText("Localization/DefaultLanguage"), english);
  EXPECT_EQ(english.at("狙击兵"), "Sniper");
  EXPECT_EQ(english.at("任务: "), "Mission: ");
}

namespace {

/// Every text a scene or template file shows: its labels' own texts, the keys its
/// labels look up and its mission catalogue's keys. Figures and signs ("0:00", "+1")
/// are no texts.
void shownTexts(const rl::Json& node, std::vector<std::string>& out) {
  if (node.is_array()) {
    for (const rl::Json& item : node) {
      shownTexts(item, out);
    }
    return;
  }
  // Strings, numbers and other plain values end the recursion; texts are picked up from the
  // component object that holds them.
  if (!node.is_object()) {
    return;
  }
  // U+3000 is encoded as E3 80 80, and characters from there to U+FFFF start with E3 to EF. The
  // bytes that follow a first byte lie between 80 and BF, so they cannot be taken for one.
  const auto hasLetters = [](const std::string& text) {
    for (const char c : text) {
      // Latin letters, or the first byte of a Chinese character (U+3000 and above).
      const auto byte = static_cast<unsigned char>(c);
      if ((byte >= 0xE3 && byte <= 0xEF) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
      }
    }
    return false;
  };
  if (node.contains("type") && node.contains("fields") && node["fields"].is_object()) {
    const std::string type = node["type"].get<std::string>();
    const rl::Json& fields = node["fields"];
    if (type == "Text" && fields.contains("text") &&
        hasLetters(fields["text"].get<std::string>())) {
      out.push_back(fields["text"].get<std::string>());
    }
    // Unlike a label's own text, a key is taken even without letters, because it is looked up
    // whatever it holds.
    if (type == "Localize" && fields.contains("Key")) {
      out.push_back(fields["Key"].get<std::string>());
    }
    if (type == "AllMissionInfo") {
      for (const char* list : {"MissionName", "MissionTask", "MissionDate", "MissionLocation"}) {
        for (const rl::Json& key : fields[list]) {
          out.push_back(key.get<std::string>());
        }
      }
    }
  }
  // Runs for component objects too, so anything nested below their fields is also searched. A text
  // may be collected twice, which only repeats its check.
  for (const auto& [name, value] : node.items()) {
    shownTexts(value, out);
  }
}

}  // namespace

TEST(GameStringTables, EveryTextAShippedSceneOrTemplateShowsIsASourceTextOfBothTables) {
  const rl::Resources resources{fs::path(RIDGELINE_DATA_ROOT)};
  rl::LocalizationDictionary english;
  rl::LocalizationDictionary chinese;
  rl::parseLocalizationTable(*resources.loadText("Localization/DefaultLanguage"), english);
  rl::parseLocalizationTable(*resources.loadText("Localization/ChineseSimplified"), chinese);
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "templates"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(RIDGELINE_DATA_ROOT) / folder)) {
      if (entry.path().extension() == ".json" && entry.path().filename() != "index.json") {
        files.push_back(entry.path());
      }
    }
  }
  // Directory order is unspecified; sorting keeps the order of failures the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rl::Json document;
    std::string error;
    ASSERT_TRUE(rl::parseJson(text, document, error)) << error;
    std::vector<std::string> shown;
    shownTexts(document, shown);
    for (const std::string& key : shown) {
      if (key == "RIDGELINE OPS") {
        continue;  // the game's name, the same in every language
      }
      EXPECT_TRUE(english.contains(key)) << key << " has no English text";
      // The source texts are the Chinese ones, so that table has to map each key to itself, while
      // the English text has to differ from its key. Testing contains() first keeps at() from
      // throwing on a missing key, so one run can report every gap.
      EXPECT_TRUE(chinese.contains(key) && chinese.at(key) == key) << key;
      if (english.contains(key)) {
        EXPECT_NE(english.at(key), key) << key << " is not translated";
      }
    }
  }
}

TEST(GameStringTables, TheLanguageOptionPicksTheTableOfAFullyBootedGame) {
  struct Case {
    const char* language;
    const char* sniper;
  };
  for (const Case& c : {Case{"en_US", "Sniper"}, Case{"zh_TW", "狙击兵"}}) {
    SCOPED_TRACE(c.language);
    rl::Localization::reset();
    rl::Languages::reset();
    rl::LaunchOptions options;
    options.dataRoot = RIDGELINE_DATA_ROOT;
    options.platform.memorySave = true;
    options.platform.language = c.language;
    rl::Engine engine(rl::EngineConfig{options.dataRoot, 7});
    // In place before the boot, so that warnings logged during it are counted below.
    rl::LogCapture quiet;
    rl::bootstrap(engine, options);
    EXPECT_NE(engine.registry().find("Localize"), nullptr);
    // Without an asker this lookup cannot load anything, so the right text proves that booting had
    // already chosen the language and loaded its table.
    EXPECT_EQ(rl::Localization::Get(nullptr, "狙击兵"), c.sniper);
    EXPECT_EQ(quiet.countAtLeast(rl::LogLevel::Warning), 0);
  }
  // The boot leaves its language set for the whole process, so it is cleared for the tests that
  // follow.
  rl::Localization::reset();
  rl::Languages::reset();
  rl::setSystemLanguageOverride("");
}
