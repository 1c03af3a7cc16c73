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

}  // namespace rl
