#pragma once

#include <cstddef>
#include <string_view>

namespace rl {

/// The code point that starts at `text[at]`, and in `length` how many bytes it takes.
/// A byte that does not start a well-formed sequence reads as U+FFFD, one byte long.
char32_t decodeUtf8(std::string_view text, size_t at, size_t& length);

}  // namespace rl
