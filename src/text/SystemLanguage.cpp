/*
 * Maps a locale string or language name to one canonical language name. The input comes from a
 * stored override if there is one, otherwise from the environment, and both take the same route:
 * known names first, then the language code, with Chinese resolved separately by script or region.
 * The override is state shared by the whole process, and it is read again on each query, so a
 * change shows at the next call.
 */
#include "text/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace rl {
namespace {

// Empty means that no override is set.
std::string gOverride;

// Codes must be lower case, since the lookup lowers only the incoming code. Several codes may
// share a name, as "nb", "nn" and "no" do.
struct LanguageCode {
  std::string_view code;
  std::string_view name;
};

// ISO 639-1 codes and the platform's names of the languages the device may report.
constexpr std::array<LanguageCode, 41> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fi", "Finnish"},   {"fo", "Faroese"},    {"fr", "French"},
    {"he", "Hebrew"},     {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"nb", "Norwegian"}, {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "SerboCroatian"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
}};

// Kept apart from the table because the code "zh" alone can't choose between them.
constexpr std::array<std::string_view, 3> kChineseNames = {"Chinese", "ChineseSimplified",
                                                           "ChineseTraditional"};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // The cast matters for bytes above 127: a negative char passed to tolower is undefined
    // behaviour.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return lower(a) == lower(b);
}

/// The canonical spelling when `text` is one of the platform's language names.
std::string_view knownName(std::string_view text) {
  for (std::string_view name : kChineseNames) {
    if (sameLetters(text, name)) {
      return name;
    }
  }
  for (const LanguageCode& l : kLanguages) {
    if (sameLetters(text, l.name)) {
      return l.name;
    }
  }
  // An empty view means no match. The other results view string literals, so they outlive the
  // call.
  return {};
}

/// Chinese by script ("Hans", "Hant") or region ("CN", "TW", …) of the locale's later parts.
std::string chineseOf(std::string_view rest) {
  // Parts are read left to right and the first recognised one decides: "Hans_HK" is simplified
  // although its region alone would give traditional. Unrecognised parts are skipped.
  while (!rest.empty()) {
    const size_t cut = rest.find_first_of("_-");
    const std::string part = lower(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (part == "hans" || part == "cn" || part == "sg") {
      return "ChineseSimplified";
    }
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo") {
      return "ChineseTraditional";
    }
  }
  return "Chinese";
}

}  // namespace

std::string systemLanguageOf(std::string_view localeOrName) {
  if (std::string_view name = knownName(localeOrName); !name.empty()) {
    return std::string(name);
  }
  // "ll_CC.codeset@modifier": only the language and its script or region matter.
  const std::string_view locale = localeOrName.substr(0, localeOrName.find_first_of(".@"));
  // This runs after the codeset is cut off, so "C.UTF-8" counts as "C". The comparison is
  // case-sensitive.
  if (locale == "C" || locale == "POSIX") {
    return "English";
  }
  const size_t cut = locale.find_first_of("_-");
  const std::string code = lower(locale.substr(0, cut));
  const std::string_view rest =
      cut == std::string_view::npos ? std::string_view{} : locale.substr(cut + 1);
  if (code == "zh") {
    return chineseOf(rest);
  }
  for (const LanguageCode& l : kLanguages) {
    if (l.code == code) {
      return std::string(l.name);
    }
  }
  return "Unknown";
}

std::string systemLanguage() {
  if (!gOverride.empty()) {
    // An override that isn't recognised gives "Unknown"; the environment is not consulted as a
    // fallback.
    return systemLanguageOf(gOverride);
  }
  // The order gettext gives them: LANGUAGE is a list, its first entry counts.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
      continue;
    }
    const std::string_view text(value);
    // The first non-empty variable settles the answer, even when its language is unknown. "de:fr"
    // is cut to "de"; a value without a colon is used whole.
    return systemLanguageOf(text.substr(0, text.find(':')));
  }
  return "Unknown";
}

void setSystemLanguageOverride(std::string localeOrName) {
  gOverride = std::move(localeOrName);
}

bool isChineseLanguage(std::string_view languageName) {
  // The match is exact, unlike the lookup above, so pass a canonical name: "chinese" returns
  // false.
  for (std::string_view name : kChineseNames) {
    if (languageName == name) {
      return true;
    }
  }
  return false;
}

}  // namespace rl
