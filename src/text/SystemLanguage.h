#pragma once

#include <string>
#include <string_view>

namespace rl {

/// The platform's name of the language of a locale: "ChineseSimplified" for "zh_CN.UTF-8"
/// or "zh-Hans", "ChineseTraditional" for "zh_TW" or "zh_HK", "Chinese" for a bare "zh",
/// "English", "French", … for other languages, "Unknown" when the language is not known.
/// A language name itself ("ChineseTraditional", any letter case) is accepted too.
std::string systemLanguageOf(std::string_view localeOrName);

/// The system language of this run: the override when one is set, else the first of the
/// environment variables LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is set.
std::string systemLanguage();

/// Replaces what the environment says (the --lang option); "" follows the environment.
void setSystemLanguageOverride(std::string localeOrName);

/// Chinese of any kind: "Chinese", "ChineseSimplified" or "ChineseTraditional".
bool isChineseLanguage(std::string_view languageName);

}  // namespace rl
