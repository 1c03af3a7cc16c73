/*
 * Holds the list of accepted answer names and the text forms that calls and answers take in logs.
 */
#include "platform/host/HostTransport.h"

#include <algorithm>
#include <array>

namespace rl {
namespace {

constexpr size_t kLoggedHostTextLength = 40;

}  // namespace

bool HostAnswerNames::contains(std::string_view method) {
  // A new name constant must be added here as well, and the array size raised, before contains
  // accepts it.
  static constexpr std::array<std::string_view, 7> kAll = {
      kVideoSuccess, kPaySuccess,   kRestoreSuccess, kPauseGame,
      kResumeGame,   kShareSuccess, kShareFail};
  return std::find(kAll.begin(), kAll.end(), method) != kAll.end();
}

std::string shownInLog(std::string_view hostText) {
  if (hostText.size() <= kLoggedHostTextLength) {
    return std::string(hostText);
  }
  // A text of 41 bytes keeps its first 40 and gains the ellipsis; one of 40 is shown whole.
  return std::string(hostText.substr(0, kLoggedHostTextLength)) + "…";
}

std::string HostCall::describe() const {
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) {
      out += ",";
    }
    out += valueToString(args[i]);
  }
  return out + ")";
}

}  // namespace rl
