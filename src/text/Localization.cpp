/*
 * Keeps one process-wide string table and answers lookups from it. A lookup with a caller first
 * lets Languages choose the language once, which comes back through setLanguage to load the table
 * and refresh the registered objects. While no table is loaded, lookups return their keys.
 */
#include "text/Localization.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "text/Languages.h"
#include "text/Localize.h"

namespace rl {

void Localization::setLanguage(const Engine& engine, const std::string& value) {
  currentLanguage = value;
  // Cleared first, or LoadLocalization would return early and keep the old language's entries.
  localizationLoaded = false;
  Load(engine);
  // A copy: applying a key may register more objects.
  const std::vector<Ref<SceneObject>> registered = localizeObjects;
  for (const Ref<SceneObject>& object : registered) {
    // Objects that are gone, or carry no Localize, are skipped but stay in the list.
    if (SceneObject* o = object.get()) {
      if (Localize* localize = o->component<Localize>()) {
        localize->LoadKey();
      }
    }
  }
}

void Localization::Load(const Engine& engine) {
  LoadLocalization(engine);
}

void Localization::LoadLocalization(const Engine& engine) {
  Log::info("LoadLocalization Load");
  if (localizationLoaded) {
    return;
  }
  // Emptied before the read, so a missing table leaves no texts of the previous language behind.
  dictionary.clear();

  const std::string path = filePath + currentLanguage;
  std::optional<std::string> text;
  if (const Resources* resources = engine.service<Resources>()) {
    text = resources->loadText(path, Resources::IfMissing::Quiet);
  }
  if (!text) {
    Log::warning("[Localization] Localization not found: {}", path);
    return;
  }
  parseLocalizationTable(*text, dictionary);
  localizationLoaded = true;
}

std::string Localization::Get(const SceneObject* caller, const std::string& key) {
  if (caller != nullptr) {
    Languages::Init(caller->engine());
  }
  return Get(key);
}

std::string Localization::Get(const std::string& key) {
  if (!localizationLoaded) {
    Log::warning("[Localization] Localization hasn't been loaded yet.");
    return key;
  }
  auto it = dictionary.find(key);
  if (it != dictionary.end()) {
    return it->second;
  }
  Log::warning("[Localization] Could not find the key {}", key);
  return key;
}

void Localization::Set(const Engine& engine, const std::string& key, const std::string& value) {
  if (!localizationLoaded) {
    LoadLocalization(engine);
  }
  dictionary.insert_or_assign(key, value);
}

// Leaves Languages::isInitLanguages alone; unless Languages::reset() is called too, later lookups
// will not choose a language again.
void Localization::reset() {
  filePath = "Localization/";
  dictionary.clear();
  localizationLoaded = false;
  currentLanguage = "Example";
  localizeObjects.clear();
}

}  // namespace rl
