/*
 * Converts between HostMode and its option text; the two functions must list the same spellings,
 * and parsing is exact, so "Ask" gives nothing.
 */
#include "platform/host/HostMode.h"

namespace rl {

std::optional<HostMode> parseHostMode(std::string_view text) {
  if (text == "auto-success") {
    return HostMode::AutoSuccess;
  }
  if (text == "auto-fail") {
    return HostMode::AutoFail;
  }
  if (text == "ask") {
    return HostMode::Ask;
  }
  return std::nullopt;
}

std::string_view hostModeName(HostMode mode) {
  switch (mode) {
    case HostMode::AutoSuccess:
      return "auto-success";
    case HostMode::AutoFail:
      return "auto-fail";
    case HostMode::Ask:
      return "ask";
  }
  // Reached only by a value outside the enumerators.
  return "ask";
}

}  // namespace rl
