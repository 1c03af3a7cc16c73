#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace rl {

using LocalizationDictionary = std::unordered_map<std::string, std::string>;

/// Replaces the entries of `into` with those of a string table. Lines end at line feeds only (a
/// carriage return before one stays in the text). A line is cut at every " = ": the first segment
/// is the key as written, the second the text, and each further segment is appended as " = " and
/// the segment unless it equals the key or the text so far. A line with no separator is a comment.
/// "\n" (backslash, n) in a text is a line break. A key met again keeps its first text and logs a
/// warning.
void parseLocalizationTable(std::string_view text, LocalizationDictionary& into);

}  // namespace rl
