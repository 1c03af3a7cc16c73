/*
 * Decodes one UTF-8 sequence: the lead byte gives the byte count and the first bits, and each
 * following byte adds six more.
 */
#include "frontend/ui/Utf8.h"

namespace rl {

char32_t decodeUtf8(std::string_view text, size_t at, size_t& length) {
  constexpr char32_t kReplacement = 0xFFFD;
  length = 1;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return lead;
  }
  size_t count = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    count = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  if (at + count > text.size()) {
    return kReplacement;
  }
  for (size_t i = 1; i < count; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return kReplacement;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past Unicode's end: C0 AF would decode to 2F,
  // below the two-byte minimum of 80.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  // Set only on success, so after a failure the caller retries from the very next byte.
  length = count;
  return code;
}

}  // namespace rl
