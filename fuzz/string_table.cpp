// The string tables: the input is one table as data/resources/Localization/*.txt holds it,
// parsed as the game parses the table of the chosen language.

#include <cstddef>
#include <cstdint>

#include "FuzzWorld.h"
#include "text/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rl::fuzz::QuietLog quiet;
  rl::LocalizationDictionary dictionary;
  rl::parseLocalizationTable(rl::fuzz::textOf(data, size), dictionary);
  return 0;
}
