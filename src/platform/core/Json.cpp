#include "platform/core/Json.h"

#include <fmt/format.h>

namespace rl {
namespace {

/// The line on which the text first opens more than kMaxJsonDepth lists and objects, or 0
/// when it never does. Brackets inside strings do not count. Malformed text is left to the
/// parser: this only keeps a document too deep to walk from being built at all.
size_t lineNestedTooDeep(std::string_view text) {
  int depth = 0;
  size_t line = 1;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    }
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        return line;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

}  // namespace

bool parseJson(std::string_view text, Json& out, std::string& error) {
  if (const size_t line = lineNestedTooDeep(text); line != 0) {
    error = fmt::format("nested deeper than {} lists and objects (line {})", kMaxJsonDepth, line);
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers too large for a double (out_of_range), which the parser
    // reports as another kind of exception.
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace rl
