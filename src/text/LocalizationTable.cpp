#include "text/LocalizationTable.h"

#include <vector>

#include "platform/core/Log.h"

namespace rl {
namespace {

constexpr std::string_view kSeparator = " = ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string_view> segmentsOf(std::string_view line) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  for (size_t at = line.find(kSeparator); at != std::string_view::npos;
       at = line.find(kSeparator, start)) {
    segments.push_back(line.substr(start, at - start));
    start = at + kSeparator.size();
  }
  segments.push_back(line.substr(start));
  return segments;
}

/// The text with each backslash-n turned into a line break, in one pass: the text is
/// written over itself from the front, which never overtakes the reading position.
std::string withLineBreaks(std::string text) {
  size_t write = 0;
  for (size_t read = 0; read < text.size(); ++read) {
    if (text[read] == '\\' && read + 1 < text.size() && text[read + 1] == 'n') {
      text[write++] = '\n';
      ++read;
    } else {
      text[write++] = text[read];
    }
  }
  text.resize(write);
  return text;
}

/// The text of a line's segments after the key.
std::string textOf(const std::vector<std::string_view>& segments) {
  const std::string_view key = segments[0];
  std::string text(segments[1]);
  for (size_t i = 2; i < segments.size(); ++i) {
    if (segments[i] == key || segments[i] == text) {
      continue;
    }
    text += kSeparator;
    text += segments[i];
  }
  return withLineBreaks(std::move(text));
}

}  // namespace

void parseLocalizationTable(std::string_view text, LocalizationDictionary& into) {
  into.clear();
  // Editors on some systems put a byte-order mark first; it is not part of the first key.
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;

    const std::vector<std::string_view> segments = segmentsOf(line);
    if (segments.size() < 2) {
      continue;
    }
    std::string key(segments[0]);
    if (into.contains(key)) {
      Log::warning("[Localization] Identical keys ({}) found while loading localization", key);
      continue;
    }
    into.emplace(std::move(key), textOf(segments));
  }
}

}  // namespace rl
