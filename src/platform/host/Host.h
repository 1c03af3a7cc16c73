#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/host/HostTransport.h"

namespace rl {

class DesktopHost;
class SceneObject;

/// The engine's end of the line to the host platform. The game's bridge calls out through
/// it; the host's answers are queued and, at the start of each frame, delivered in order
/// as messages to the bridge object "Sdk". Answers that arrive before "Sdk" exists (or
/// while it is inactive) wait for it. Only the names the host sends (HostAnswerNames) are
/// delivered; any other is one log line and runs nothing.
class Host final : public EngineService {
 public:
  /// The name the host addresses its answers to.
  static constexpr const char* kBridgeObjectName = "Sdk";
  /// How many of the latest calls out the record keeps.
  static constexpr size_t kCallRecordLimit = 256;

  explicit Host(std::unique_ptr<HostTransport> transport);

  /// Calls the named method of the host activity.
  void call(std::string method, std::vector<Value> args = {});
  /// Queues an answer as if the host had sent it (playtest scripts, tests).
  void answer(std::string method, std::string argument = {});

  /// The latest calls out (at most kCallRecordLimit), oldest first.
  const std::deque<HostCall>& calls() const { return calls_; }
  /// Every call out of the run, however many the record has let go.
  size_t callsMade() const { return callsMade_; }
  /// Answers not yet delivered to "Sdk".
  const std::vector<HostAnswer>& pendingAnswers() const { return pending_; }
  HostTransport& transport() { return *transport_; }
  /// The simulated host, when the game runs on one.
  DesktopHost* desktop();

  void onFrameStart(Engine& engine) override;

 private:
  void deliver(Engine& engine, SceneObject& bridge, const HostAnswer& answer);

  std::unique_ptr<HostTransport> transport_;
  std::deque<HostCall> calls_;
  size_t callsMade_ = 0;
  std::vector<HostAnswer> pending_;
};

}  // namespace rl
