/*
 * Converts loosely typed arguments to the type an operation wants, and to and from text. The
 * valueAs overloads look at the type held and report failure by returning false; they do not parse
 * text, so a string "5" does not read as an int. parseValue is where text gets its type.
 */
#include "platform/core/Value.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/core/Math.h"

namespace rl {

// Any non-zero int is true; a float is refused.
bool valueAs(const Value& v, bool& out) {
  if (const bool* b = std::get_if<bool>(&v)) {
    out = *b;
    return true;
  }
  if (const int* i = std::get_if<int>(&v)) {
    out = *i != 0;
    return true;
  }
  return false;
}

bool valueAs(const Value& v, int& out) {
  if (const int* i = std::get_if<int>(&v)) {
    out = *i;
    return true;
  }
  if (const float* f = std::get_if<float>(&v)) {
    return wholeNumberOf(*f, out);
  }
  if (const bool* b = std::get_if<bool>(&v)) {
    out = *b ? 1 : 0;
    return true;
  }
  return false;
}

// A bool is refused here, though it reads as an int. Ints beyond 16777216 may be rounded.
bool valueAs(const Value& v, float& out) {
  if (const float* f = std::get_if<float>(&v)) {
    out = *f;
    return true;
  }
  if (const int* i = std::get_if<int>(&v)) {
    out = static_cast<float>(*i);
    return true;
  }
  return false;
}

bool valueAs(const Value& v, std::string& out) {
  if (const std::string* s = std::get_if<std::string>(&v)) {
    out = *s;
    return true;
  }
  // Nothing held counts as a failure here, although valueToString would print it as empty text.
  if (std::holds_alternative<std::monostate>(v)) {
    return false;
  }
  out = valueToString(v);
  return true;
}

Value parseValue(const std::string& text) {
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  int i = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  // The whole text must be used up: "1.5" stops at the point and goes on to the float attempt,
  // while "12abc" fails both and stays text. An integer too large for int also becomes a float.
  if (ec == std::errc() && p == text.data() + text.size() && !text.empty()) {
    return i;
  }
  float f = 0;
  auto [q, ec2] = std::from_chars(text.data(), text.data() + text.size(), f);
  if (ec2 == std::errc() && q == text.data() + text.size() && !text.empty()) {
    return f;
  }
  return text;
}

std::string valueToString(const Value& v) {
  struct Printer {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    // Gives the shortest text that reads back as the same float, such as 0.1, where std::to_string
    // would print 0.100000.
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Printer{}, v);
}

}  // namespace rl
