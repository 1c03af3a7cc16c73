/*
 * Parses and prints pixel sizes, and keeps the small pieces of state through which the game and
 * the front end pass binding tables and requests to each other.
 */
#include "platform/input/DesktopSettings.h"

#include <charconv>

namespace rl {

namespace {

constexpr int kLargestSide = 16384;

std::optional<int> side(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "720p" fails on at != end; a
  // number too large for int fails on error, and "-5" on the range.
  if (text.empty() || error != std::errc() || at != end || value < 1 || value > kLargestSide) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<PixelSize> parsePixelSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int> width = side(text.substr(0, x));
  // Splitting at the first x leaves "2x3" as the height of "1x2x3", which side refuses.
  const std::optional<int> height = side(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return PixelSize{*width, *height};
}

std::string pixelSizeText(PixelSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void DesktopSettings::setChosenTable(std::string text) {
  chosenTable_ = std::move(text);
  // Counts up even when the text is unchanged, so setting the same table again still shows as a
  // change.
  ++tableRevision_;
}

std::vector<DesktopSettings::Binding> DesktopSettings::bindingsOf(std::string_view action) const {
  std::vector<Binding> found;
  for (const Binding& b : bindings_) {
    if (b.action == action) {
      found.push_back(b);
    }
  }
  return found;
}

bool DesktopSettings::takeDefaultBindingsRequest() {
  const bool requested = resetRequested_;
  // Reading clears the flag, so one request is acted on once.
  resetRequested_ = false;
  return requested;
}

}  // namespace rl
