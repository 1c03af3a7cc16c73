#pragma once

#include <charconv>
#include <string_view>

namespace rl {

/// Reads the whole of `text` as a number of type T: no blanks, nothing after the number.
/// Leaves `out` unspecified and returns false otherwise.
template <class T>
bool parseExact(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

/// `text` without the blanks (spaces, tabs, line ends) at either end.
inline std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace rl
