/*
 * Simulates the host by turning calls into queued answers. A call that needs consent goes through
 * request, which, depending on mode_, puts an answer in ready_, drops it, or parks a question
 * until decide settles it. Answers leave only through collectAnswers, so the game never gets one
 * from inside its own call.
 */
#include "platform/host/DesktopHost.h"

#include "platform/core/Log.h"

namespace rl {
namespace {

// A call with too few arguments yields empty text instead of reading past the end of args.
std::string argumentText(const HostCall& call, size_t index) {
  return index < call.args.size() ? valueToString(call.args[index]) : std::string();
}

}  // namespace

void DesktopHost::call(const HostCall& call) {
  Log::info("host: {}", call.describe());
  if (call.method == "showRewardVideo") {
    request(call, {HostAnswerNames::kVideoSuccess, ""}, std::nullopt);
  } else if (call.method == "payGoods") {
    // The first argument is echoed as the answer's text: payGoods(3) is answered with "3".
    request(call, {HostAnswerNames::kPaySuccess, argumentText(call, 0)}, std::nullopt);
  } else if (call.method == "share") {
    // Shown before the mode decides, so the notice appears even when the share is then refused.
    notice("share: " + argumentText(call, 0));
    request(call, {HostAnswerNames::kShareSuccess, ""},
            HostAnswer{HostAnswerNames::kShareFail, ""});
  } else if (call.method == "showToastMsg") {
    notice(argumentText(call, 0));
  }
}

void DesktopHost::collectAnswers(std::vector<HostAnswer>& out) {
  out.insert(out.end(), ready_.begin(), ready_.end());
  // Cleared so that each answer is handed over once.
  ready_.clear();
}

bool DesktopHost::decide(bool accept) {
  if (questions_.empty()) {
    return false;
  }
  // Moved out first, because pop_front destroys the element.
  HostQuestion question = std::move(questions_.front());
  questions_.pop_front();
  if (accept) {
    ready_.push_back(std::move(question.onAccept));
  } else if (question.onDecline) {
    // Without onDecline nothing is queued: a refused video or purchase stays unanswered.
    ready_.push_back(std::move(*question.onDecline));
  }
  Log::info("host: the player {} {}", accept ? "accepted" : "refused", question.call.describe());
  return true;
}

void DesktopHost::request(const HostCall& call, HostAnswer onAccept,
                          std::optional<HostAnswer> onDecline) {
  switch (mode_) {
    case HostMode::AutoSuccess:
      ready_.push_back(std::move(onAccept));
      return;
    case HostMode::AutoFail:
      if (onDecline) {
        ready_.push_back(std::move(*onDecline));
      }
      return;
    case HostMode::Ask:
      questions_.push_back({call, std::move(onAccept), std::move(onDecline)});
      return;
  }
}

void DesktopHost::notice(std::string text) {
  Log::info("host notice: {}", text);
  notices_.push_back(std::move(text));
}

}  // namespace rl
