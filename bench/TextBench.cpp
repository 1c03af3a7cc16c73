// Costs of the string tables: parsing a table the size of a full translation, a table
// whose one text is nothing but line breaks, and one lookup, which every label and notice
// of the game makes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/Localization.h"
#include "text/LocalizationTable.h"

namespace rl {
namespace {

constexpr int kLines = 5000;

/// A table of Chinese source keys with English texts, a few with extra " = " segments and
/// line breaks, as the real tables have.
std::string bigTable() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += "任务" + std::to_string(i) + "名称 = Mission " + std::to_string(i) + " name";
    if (i % 10 == 0) {
      text += " = with a second part\\nand a line break";
    }
    text += '\n';
  }
  return text;
}

void BM_ParseTable5000Lines(benchmark::State& state) {
  const std::string text = bigTable();
  for (auto _ : state) {
    LocalizationDictionary dictionary;
    parseLocalizationTable(text, dictionary);
    benchmark::DoNotOptimize(dictionary.size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseTable5000Lines)->Unit(benchmark::kMillisecond);

/// One entry whose text is `bytes` bytes of "\\n" escapes: the cost must grow with the
/// length of the line, not with its square.
void BM_ParseLineOfLineBreaks(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string text = "Breaks = ";
  for (size_t i = 0; i < bytes / 2; ++i) {
    text += "\\n";
  }
  for (auto _ : state) {
    LocalizationDictionary dictionary;
    parseLocalizationTable(text, dictionary);
    benchmark::DoNotOptimize(dictionary.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLineOfLineBreaks)
    ->Arg(64 << 10)
    ->Arg(512 << 10)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_LocalizationGet(benchmark::State& state) {
  Localization::reset();
  parseLocalizationTable(bigTable(), Localization::dictionary);
  Localization::localizationLoaded = true;
  std::vector<std::string> keys;
  for (int i = 0; i < kLines; i += 37) {
    keys.push_back("任务" + std::to_string(i) + "名称");
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Localization::Get(keys[i]));
    i = (i + 1) % keys.size();
  }
  Localization::reset();
}
BENCHMARK(BM_LocalizationGet);

}  // namespace
}  // namespace rl
