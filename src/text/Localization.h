#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "text/LocalizationTable.h"

namespace rl {

class Engine;
class SceneObject;

/// The string table of the current language, shared by the whole process. Every text of
/// the game is written as its Chinese source text, which is also its key here; a lookup
/// that finds no entry gives the key back, so a label is never left empty for want of a
/// table. Tables are text resources at `filePath` + language ("Localization/DefaultLanguage"),
/// read through the resource service of the engine that asks for them.
///
/// It is a component type so a scene may carry one, but all of its state is process-wide.
class Localization : public Component {
 public:
  static constexpr const char* kTypeName = "Localization";

  /// Resource folder of the tables.
  static inline std::string filePath = "Localization/";
  /// Entries of the loaded table, key → text.
  static inline LocalizationDictionary dictionary;
  /// True once a table has been read and parsed.
  static inline bool localizationLoaded = false;
  /// Name of the table to read; the language choice replaces it at first use.
  static inline std::string currentLanguage = "Example";
  /// Objects whose Localize component is applied again after a language change.
  static inline std::vector<Ref<SceneObject>> localizeObjects;

  /// The current language's table name.
  static const std::string& language() { return currentLanguage; }
  /// Switches to another table: loads it and re-applies every registered Localize object.
  static void setLanguage(const Engine& engine, const std::string& value);

  static void Load(const Engine& engine);
  /// Reads and parses the current table unless one is loaded already.
  static void LoadLocalization(const Engine& engine);

  /// The text for `key`, after making sure the language has been chosen (through the
  /// asking object's engine). `caller` does not change the answer; without one the text
  /// comes from whatever table is loaded, as with Get(key).
  static std::string Get(const SceneObject* caller, const std::string& key);
  /// The text for `key` from whatever table is loaded, without choosing a language.
  static std::string Get(const std::string& key);
  /// Adds or replaces one entry, loading the table first if none is loaded.
  static void Set(const Engine& engine, const std::string& key, const std::string& value);

  /// Back to the state at process start: no table, language "Example", nothing registered.
  static void reset();
};

}  // namespace rl
