#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace rl {

/// A call out to the host platform: a method of the host activity and its arguments
/// ("payGoods"(3), "showRewardVideo"()).
struct HostCall {
  std::string method;
  std::vector<Value> args;

  /// "payGoods(3)", "submitScoreToRank(1,250)": how the call reads in logs and scripts.
  std::string describe() const;
};

/// An answer of the host: a message for the bridge object "Sdk" with one text argument
/// ("SdkCallPaySuccess" with the goods id, "SdkCallVideoSuccess" with none).
struct HostAnswer {
  std::string method;
  std::string argument;
};

/// The answers a host sends, spelled once. They are the only messages the host line
/// delivers to "Sdk": an answer of any other name would run whatever operation the bridge
/// has of that name, calls out to the host included.
struct HostAnswerNames {
  static constexpr const char* kVideoSuccess = "SdkCallVideoSuccess";
  static constexpr const char* kPaySuccess = "SdkCallPaySuccess";
  static constexpr const char* kRestoreSuccess = "SdkCallRestoreSuccess";
  static constexpr const char* kPauseGame = "SdkCallPauseGame";
  static constexpr const char* kResumeGame = "SdkCallResumeGame";
  static constexpr const char* kShareSuccess = "SdkCallShareSuccess";
  static constexpr const char* kShareFail = "SdkCallShareFail";

  static bool contains(std::string_view method);
};

/// A text from the host as a log line shows it: answers are outside input, so at most
/// the first 40 bytes and "…".
std::string shownInLog(std::string_view hostText);

/// The line to the host platform. Calls go out synchronously and return nothing; answers
/// come back later, in the order the host sent them, and are collected once per frame on
/// the main thread.
class HostTransport {
 public:
  virtual ~HostTransport() = default;

  virtual void call(const HostCall& call) = 0;
  /// Appends the answers that arrived since the last collection to `out`.
  virtual void collectAnswers(std::vector<HostAnswer>& out) = 0;
};

}  // namespace rl
