#include "frontend/WindowOptions.h"

#include <charconv>

namespace rl {

namespace {

/// A whole number that fills `text`, sign allowed, so "-5" is read and refused by value.
std::optional<long> wholeNumber(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Resolution> parseResolution(std::string_view text, std::string& why) {
  const size_t x = text.find_first_of("xX");
  const auto width = x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(0, x));
  const auto height = x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
  if (!width || !height) {
    why = "\"" + std::string(text) + "\" is not WIDTHxHEIGHT, such as 1280x720";
    return std::nullopt;
  }
  // Far above any display, and inside an int; a texture of the size must still be possible.
  constexpr long kLargest = 16384;
  if (*width < 1 || *height < 1 || *width > kLargest || *height > kLargest) {
    why = "\"" + std::string(text) + "\" must be at least 1x1 and at most 16384x16384";
    return std::nullopt;
  }
  return Resolution{static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace rl
