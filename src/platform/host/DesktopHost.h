#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/HostMode.h"
#include "platform/host/HostTransport.h"

namespace rl {

/// A request that waits for the player's decision (ask mode).
struct HostQuestion {
  HostCall call;
  /// Sent when the player accepts (the video was watched, the purchase went through).
  HostAnswer onAccept;
  /// Sent when the player refuses; videos and purchases have no failure answer.
  std::optional<HostAnswer> onDecline;
};

/// The host platform as simulated on a desktop: it logs every call, answers rewarded
/// videos, purchases and shares as its mode says, and turns toasts and shares into
/// on-screen notices. Everything else (adverts, banners, ranks, rating pages) is logged only.
class DesktopHost final : public HostTransport {
 public:
  explicit DesktopHost(HostMode mode = HostMode::Ask) : mode_(mode) {}

  void call(const HostCall& call) override;
  void collectAnswers(std::vector<HostAnswer>& out) override;

  HostMode mode() const { return mode_; }
  /// Requests waiting for the player, oldest first.
  const std::deque<HostQuestion>& questions() const { return questions_; }
  /// The player's decision on the oldest waiting request. False when none waits.
  bool decide(bool accept);
  /// Toast and share texts, oldest first, for the front end to show.
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  void request(const HostCall& call, HostAnswer onAccept, std::optional<HostAnswer> onDecline);
  void notice(std::string text);

  HostMode mode_;
  std::deque<HostQuestion> questions_;
  std::vector<HostAnswer> ready_;
  std::vector<std::string> notices_;
};

}  // namespace rl
