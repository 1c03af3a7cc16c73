/*
 * Formats numbers for display in two layers. The composite formatter walks a format string, copies
 * literal text and hands each slot's pattern to the single-number formatter, which parses the
 * pattern, rounds and then edits the digit string. Malformed input is logged and still yields a
 * string, so callers get no error to handle.
 */
#include "text/NumberFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace rl {
namespace {

struct Pattern {
  int wholeDigits = 0;
  int decimals = 0;
  bool valid = true;
};

Pattern parsePattern(std::string_view pattern) {
  Pattern p;
  bool afterPoint = false;
  for (char ch : pattern) {
    if (ch == '0') {
      (afterPoint ? p.decimals : p.wholeDigits) += 1;
    } else if (ch == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      // A second decimal point also lands here, because the branch above accepts only the first.
      p.valid = false;
    }
  }
  if (pattern.empty()) {
    p.valid = false;
  }
  return p;
}

std::string plain(double value) {
  return fmt::format("{}", value);
}

}  // namespace

std::string NumberFormat::custom(double value, std::string_view pattern) {
  const Pattern p = parsePattern(pattern);
  if (!p.valid) {
    Log::warning("number format \"{}\": only zeros and one decimal point are understood", pattern);
    return plain(value);
  }
  // Infinities and NaN have no digits to pad; zeros would otherwise be put in front of their
  // names.
  if (!std::isfinite(value)) {
    return plain(value);
  }
  // Round halves away from zero at the pattern's decimals, as the display always has.
  const double scale = std::pow(10.0, p.decimals);
  // Rounding comes before formatting because fixed formatting takes exact ties to even: 2.5 under
  // "0" would print "2", while this gives "3". The sign is set aside so that negative halves also
  // move away from zero.
  double rounded = std::round(std::fabs(value) * scale) / scale;
  // The sign depends on the rounded value, so -0.3 under "0" shows "0" and not "-0".
  const bool negative = value < 0 && rounded != 0;
  std::string digits = fmt::format("{:.{}f}", rounded, p.decimals);
  const size_t point = digits.find('.');
  const size_t whole = point == std::string::npos ? digits.size() : point;
  if (static_cast<int>(whole) < p.wholeDigits) {
    digits.insert(0, p.wholeDigits - whole, '0');
  }
  // A pattern with no whole digits drops the lone zero: 0.5 under ".00" goes from "0.50" to ".50".
  if (p.wholeDigits == 0 && digits.rfind("0.", 0) == 0) {
    digits.erase(0, 1);
  }
  return negative ? "-" + digits : digits;
}

std::string NumberFormat::composite(std::string_view format, std::initializer_list<double> args) {
  const std::vector<double> values(args);
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const char ch = format[i];
    // Doubled braces are tested before slots, so "{{0}}" comes out as "{0}" without reading an
    // argument.
    if ((ch == '{' || ch == '}') && i + 1 < format.size() && format[i + 1] == ch) {
      out += ch;
      ++i;
      continue;
    }
    if (ch != '{') {
      out += ch;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      Log::warning("number format \"{}\": a slot is not closed", format);
      out.append(format.substr(i));
      break;
    }
    const std::string_view slot = format.substr(i + 1, close - i - 1);
    const size_t colon = slot.find(':');
    const std::string_view indexText = slot.substr(0, colon);
    size_t index = 0;
    bool indexOk = !indexText.empty();
    for (char d : indexText) {
      if (d < '0' || d > '9') {
        indexOk = false;
      }
      index = index * 10 + static_cast<size_t>(d - '0');
    }
    if (!indexOk || index >= values.size()) {
      Log::warning("number format \"{}\": slot {{{}}} names no argument", format, slot);
    } else if (colon == std::string_view::npos) {
      out += plain(values[index]);
    } else {
      out += custom(values[index], slot.substr(colon + 1));
    }
    // Resume at the closing brace; the loop's increment then steps past it, also after a rejected
    // slot.
    i = close;
  }
  return out;
}

}  // namespace rl
